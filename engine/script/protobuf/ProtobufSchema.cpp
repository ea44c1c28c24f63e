/*
 * Compiles registered protobuf file descriptors into lookup tables of messages, fields and enums.
 * Register parses a descriptor set and builds its files in dependency order; Build lets
 * libprotobuf validate a file, then AddFile declares its types before AddField fills in the
 * fields. Types are added here and not removed, so messages, fields and enums can hold plain
 * pointers to each other. Lookups of messages and fields by name use small caches keyed by the
 * address of the string; the const finders write to them, so lookups on one schema must not run on
 * several threads at once.
 */
#include "engine/script/protobuf/ProtobufSchema.h"

#include "engine/script/NumberCast.h"
#include "engine/script/ProtobufExtensionRanges.h"

#include <cstdlib>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/stubs/logging.h>
#include <limits>

namespace Engine {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorProto;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FieldDescriptorProto;
using google::protobuf::FileDescriptor;
using google::protobuf::FileDescriptorProto;
using google::protobuf::FileDescriptorSet;

namespace {

// Field numbers can go up to 536870911, so just those below this limit get the directly indexed
// table, which never grows past 1024 entries; the others are found through the map.
constexpr uint32_t smallNumberLimit = 1024;

// Keeps libprotobuf's first complaint about a file.
class FirstError final : public google::protobuf::DescriptorPool::ErrorCollector {
public:
    void AddError(const std::string&, const std::string&, const google::protobuf::Message*, ErrorLocation,
                  const std::string& message) override {
        if (text.empty())
            text = message;
    }
    std::string text;
};

// The result 0 marks a type that is left out. AddField must test for it before calling KindOf,
// which would class it as Integer.
int TypeCode(FieldDescriptor::Type type) {
    switch (type) {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_SINT32:
        return 1;
    case FieldDescriptor::TYPE_DOUBLE:
    case FieldDescriptor::TYPE_FLOAT:
        return 2;
    case FieldDescriptor::TYPE_BOOL:
        return 3;
    case FieldDescriptor::TYPE_ENUM:
        return 4;
    case FieldDescriptor::TYPE_STRING:
        return 5;
    case FieldDescriptor::TYPE_MESSAGE:
        return 6;
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
        return 7;
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
        return 8;
    case FieldDescriptor::TYPE_BYTES:
        return 9;
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_SINT64:
        return 10;
    case FieldDescriptor::TYPE_UINT32:
    case FieldDescriptor::TYPE_UINT64:
        return 11;
    case FieldDescriptor::TYPE_GROUP:
        break;
    }
    return 0;
}

ProtobufSchema::Kind KindOf(int code) {
    switch (code) {
    case 2:
        return ProtobufSchema::Kind::Real;
    case 5:
    case 9:
        return ProtobufSchema::Kind::Bytes;
    case 6:
        return ProtobufSchema::Kind::Message;
    default:
        return ProtobufSchema::Kind::Integer;
    }
}

} // namespace

const int32_t* ProtobufSchema::Enum::Number(std::string_view name) const {
    auto it = numbers.find(name);
    return it == numbers.end() ? nullptr : &it->second;
}

const std::string_view* ProtobufSchema::Enum::Name(int32_t number) const {
    auto it = names.find(number);
    return it == names.end() ? nullptr : &it->second;
}

size_t ProtobufSchema::Message::SlotOf(const char* key) {
    // Fibonacci hashing of the address: strings a page apart must not share a slot.
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15u;
    // The top bits are kept because the low bits of a product depend only on the low bits of the
    // address, which repeat from page to page. The result is below 2^recentBits.
    return static_cast<size_t>(mixed >> (64 - recentBits));
}

const ProtobufSchema::Field* ProtobufSchema::Message::Find(std::string_view key) const {
    Recent& slot = recent[SlotOf(key.data())];
    // An equal address does not prove an equal string, since memory can be reused, so the name is
    // compared as well. Unknown names are not cached, and an extension registered later is found.
    if (slot.field && slot.key == key.data() && slot.field->name == key)
        return slot.field;
    const Field* field = FindName(key);
    if (field)
        slot = {key.data(), field, false};
    return field;
}

const ProtobufSchema::Field* ProtobufSchema::Message::FindName(std::string_view key) const {
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &it->second;
}

const ProtobufSchema::Field* ProtobufSchema::Message::FindPinned(const char* key) const {
    const size_t i = SlotOf(key);
    // Matches the address alone, without reading the text, so a pinned string must stay alive and
    // unchanged while its pin is in use. Null says only that neither slot holds the pin, not that
    // the field is missing, since Find and Pin can overwrite pins.
    for (size_t j : {i, i ^ 1})
        if (recent[j].pinned && recent[j].key == key)
            return recent[j].field;
    return nullptr;
}

void ProtobufSchema::Message::Pin(const char* key, const Field& field) const {
    // The first slot takes the newest key; a pinned key it held moves to the second.
    const size_t i = SlotOf(key);
    // Say A, B and C all hash to slot 6. Pinning A fills 6, pinning B moves A to 7, and pinning C
    // moves B to 7 and drops A. Comparing the key keeps a repeated pin of one string from taking
    // both slots.
    if (recent[i].pinned && recent[i].key != key)
        recent[i ^ 1] = recent[i];
    recent[i] = {key, &field, true};
}

const ProtobufSchema::Field* ProtobufSchema::Message::FindNumber(uint32_t number) const {
    // Inside the table a null is final: with fields 1 and 5 its size is 6, so 3 returns null
    // without a look at the map. AddField must therefore enter every number below the limit in
    // both.
    if (number < smallNumbers.size())
        return smallNumbers[number];
    auto it = numbers.find(number);
    return it == numbers.end() ? nullptr : it->second;
}

ProtobufSchema::ProtobufSchema() {
    FileDescriptorProto builtIn;
    // Registers descriptor.proto first, so that files importing it, for example to declare custom
    // options, find that dependency in the pool.
    FileDescriptorSet::descriptor()->file()->CopyTo(&builtIn);
    std::string error;
    Build(builtIn, error);
}

bool ProtobufSchema::Register(std::string_view bytes, std::string& error) {
    FileDescriptorSet set;
    bool parsed = false;
    {
        // Bad input is reported as a result; libprotobuf's own complaints (invalid UTF-8, missing required
        // fields) would only be noise on stderr.
        google::protobuf::LogSilencer quiet;
        // The parser takes the size as an int, so larger input is refused before the cast. Partial
        // parsing lets missing required fields through, and IsInitialized then rejects them.
        parsed = bytes.size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
                 set.ParsePartialFromArray(bytes.data(), static_cast<int>(bytes.size())) &&
                 set.IsInitialized();
    }
    if (!parsed) {
        error = "register open google.protobuf.FileDescriptorSet fail";
        return false;
    }
    if (set.file_size() == 0) {
        error = "register empty";
        return false;
    }
    std::vector<const FileDescriptorProto*> waiting;
    for (auto& file : *set.mutable_file()) {
        ProtobufExtensionRanges::Open(file);
        waiting.push_back(&file);
    }
    // Each pass builds the files whose imports are already in the pool. If A imports B and comes
    // first, pass one builds just B and pass two builds A. A build error returns at once, and
    // files built until then stay registered.
    while (!waiting.empty()) {
        std::vector<const FileDescriptorProto*> next;
        bool progress = false;
        for (const auto* file : waiting) {
            // A file name already in the pool is skipped and counts as progress, so registering
            // the same set again succeeds without changes. The contents are not compared.
            if (pool.FindFileByName(file->name())) {
                progress = true;
                continue;
            }
            bool ready = true;
            for (const auto& dependency : file->dependency())
                ready = ready && pool.FindFileByName(dependency) != nullptr;
            if (!ready) {
                next.push_back(file);
                continue;
            }
            if (!Build(*file, error))
                return false;
            progress = true;
        }
        // Another pass would end the same way, because the imports still waited for are missing or
        // circular.
        if (!progress) {
            error = "register dependency error";
            return false;
        }
        waiting.swap(next);
    }
    return true;
}

bool ProtobufSchema::Build(const FileDescriptorProto& proto, std::string& error) {
    FirstError errors;
    const FileDescriptor* file = pool.BuildFileCollectingErrors(proto, &errors);
    if (!file) {
        error = "register build error: " + errors.text;
        return false;
    }
    // Both forms are needed: the descriptor has the resolved types, the proto the default text and
    // packed option as written.
    AddFile(*file, proto);
    return true;
}

const ProtobufSchema::Message* ProtobufSchema::FindMessage(std::string_view fullName) const {
    const uint64_t mixed =
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fullName.data())) * 0x9E3779B97F4A7C15u;
    RecentMessage& slot = recentMessages[mixed >> (64 - recentMessageBits)];
    if (slot.message && slot.name == fullName.data() && slot.message->fullName == fullName)
        return slot.message;
    auto it = messages.find(fullName);
    if (it == messages.end())
        return nullptr;
    slot = {fullName.data(), it->second.get()};
    return slot.message;
}

const ProtobufSchema::Enum* ProtobufSchema::FindEnum(std::string_view fullName) const {
    auto it = enums.find(fullName);
    return it == enums.end() ? nullptr : it->second.get();
}

void ProtobufSchema::AddFile(const FileDescriptor& file, const FileDescriptorProto& proto) {
    // Every type first, so that fields can refer to types declared after them.
    for (int i = 0; i < file.message_type_count(); ++i)
        DeclareMessage(*file.message_type(i));
    for (int i = 0; i < file.enum_type_count(); ++i)
        DeclareEnum(*file.enum_type(i));
    for (int i = 0; i < file.message_type_count(); ++i)
        DefineMessage(*file.message_type(i), proto.message_type(i));
    // An extension may belong to a message from an earlier file, and then adds a field to it after
    // readers of that message may have been made.
    for (int i = 0; i < file.extension_count(); ++i)
        AddField(*file.extension(i), proto.extension(i));
}

void ProtobufSchema::DeclareMessage(const Descriptor& type) {
    auto message = std::make_unique<Message>();
    message->fullName = type.full_name();
    messages.emplace(type.full_name(), std::move(message));
    for (int i = 0; i < type.nested_type_count(); ++i)
        DeclareMessage(*type.nested_type(i));
    for (int i = 0; i < type.enum_type_count(); ++i)
        DeclareEnum(*type.enum_type(i));
}

void ProtobufSchema::DeclareEnum(const EnumDescriptor& type) {
    auto values = std::make_unique<Enum>();
    values->fullName = type.full_name();
    for (int i = 0; i < type.value_count(); ++i)
        values->values.emplace_back(type.value(i)->name(), type.value(i)->number());
    // The views in names point at strings inside values, so that vector must be complete first:
    // growing it could move the strings. With aliases A = 0 and B = 0 both names give 0, while
    // Name(0) gives B, the last one.
    for (const auto& [name, number] : values->values) {
        values->numbers.emplace(name, number);
        values->names.insert_or_assign(number, std::string_view(name));
    }
    enums.emplace(type.full_name(), std::move(values));
}

void ProtobufSchema::DefineMessage(const Descriptor& type, const DescriptorProto& proto) {
    for (int i = 0; i < type.field_count(); ++i)
        AddField(*type.field(i), proto.field(i));
    for (int i = 0; i < type.nested_type_count(); ++i)
        DefineMessage(*type.nested_type(i), proto.nested_type(i));
    for (int i = 0; i < type.extension_count(); ++i)
        AddField(*type.extension(i), proto.extension(i));
}

void ProtobufSchema::AddField(const FieldDescriptor& descriptor, const FieldDescriptorProto& proto) {
    int code = TypeCode(descriptor.type());
    if (code == 0)
        return; // groups are not supported: the field stays unknown
    auto owner = messages.find(descriptor.containing_type()->full_name());
    if (owner == messages.end())
        return;
    Message& message = *owner->second;
    Field field;
    // Extensions are keyed by full name, such as pkg.ext, which keeps them apart from the plain
    // names of ordinary fields.
    field.name = descriptor.is_extension() ? descriptor.full_name() : descriptor.name();
    field.number = static_cast<uint32_t>(descriptor.number());
    field.type = descriptor.type();
    field.kind = KindOf(code);
    field.repeated = descriptor.is_repeated();
    // Adding 128 marks a repeated field: int32 has code 1 and becomes 129, a message goes from 6
    // to 134.
    field.code = field.repeated ? code + 128 : code;
    field.packed = field.repeated && proto.options().packed();
    field.required = descriptor.is_required();
    // Indexes count up from 0 in the order of adding, and readers use them as slot numbers, so an
    // index must not change once given.
    field.index = message.fields.size();
    if (descriptor.message_type())
        field.message = FindMessage(descriptor.message_type()->full_name());
    if (descriptor.enum_type())
        field.enumType = FindEnum(descriptor.enum_type()->full_name());
    SetDefault(field, proto);
    auto [it, added] = message.fields.emplace(field.name, std::move(field));
    if (!added)
        return;
    const uint32_t number = it->second.number;
    message.numbers.emplace(number, &it->second);
    if (number < smallNumberLimit) {
        if (number >= message.smallNumbers.size())
            message.smallNumbers.resize(number + 1, nullptr);
        message.smallNumbers[number] = &it->second;
    }
}

void ProtobufSchema::SetDefault(Field& field, const FieldDescriptorProto& proto) const {
    const std::string& text = proto.default_value();
    const char* begin = text.c_str();
    if (field.type == FieldDescriptor::TYPE_ENUM) {
        if (!field.enumType || field.enumType->values.empty())
            return;
        // Without a default text the first declared value is taken, whatever its number: if RED =
        // 3 comes first, the default is the name RED and the number 3.
        const auto* chosen = &field.enumType->values.front();
        for (const auto& value : field.enumType->values)
            if (!text.empty() && value.first == text) {
                chosen = &value;
                break;
            }
        field.defaultText = chosen->first;
        field.defaultBits = NumberCast::SignExtend32(static_cast<uint32_t>(chosen->second));
        return;
    }
    if (text.empty())
        return;
    switch (field.type) {
    case FieldDescriptor::TYPE_DOUBLE:
    case FieldDescriptor::TYPE_FLOAT:
        field.defaultReal = std::strtod(begin, nullptr);
        break;
    case FieldDescriptor::TYPE_BOOL:
        field.defaultBits = text == "true" ? 1 : 0;
        break;
    case FieldDescriptor::TYPE_STRING:
        field.defaultText = text;
        break;
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_SINT64:
    case FieldDescriptor::TYPE_SFIXED64:
    case FieldDescriptor::TYPE_UINT64:
        field.defaultBits = static_cast<uint64_t>(std::strtoll(begin, nullptr, 10));
        break;
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_SINT32:
    case FieldDescriptor::TYPE_SFIXED32:
    case FieldDescriptor::TYPE_FIXED32:
        field.defaultBits = NumberCast::SignExtend32(static_cast<uint32_t>(std::strtol(begin, nullptr, 10)));
        break;
    case FieldDescriptor::TYPE_UINT32:
        // The upper half stays zero here: 4294967295 is kept as 0x00000000FFFFFFFF.
        field.defaultBits = static_cast<uint32_t>(std::strtoul(begin, nullptr, 10));
        break;
    default: // bytes and fixed64 keep their zero default, messages have none
        break;
    }
}

} // namespace Engine
