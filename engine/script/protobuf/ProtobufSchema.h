#pragma once

#include <array>
#include <cstdint>
#include <google/protobuf/descriptor.h>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// Registered message and enum types of one protocol-buffer env, with the per-field facts that encoding and
// decoding need. libprotobuf's descriptor pool resolves and validates the registered files; the tables here
// are built once per file so that no call searches descriptors.
class ProtobufSchema {
public:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class T> using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    // What a field holds, which decides the writers and readers that apply to it.
    enum class Kind : uint8_t { Integer, Real, Bytes, Message };

    struct Enum {
        std::string fullName;
        std::vector<std::pair<std::string, int32_t>> values; // declaration order
        NameMap<int32_t> numbers;
        std::unordered_map<int32_t, std::string_view> names; // the name declared last wins

        const int32_t* Number(std::string_view name) const;
        const std::string_view* Name(int32_t number) const;
    };

    struct Message;

    struct Field {
        std::string name; // the key: the declared name, or the full name of an extension
        uint32_t number = 0;
        google::protobuf::FieldDescriptor::Type type = google::protobuf::FieldDescriptor::TYPE_INT32;
        Kind kind = Kind::Integer;
        int code = 0; // script-facing type code, 128 added for repeated fields
        bool repeated = false;
        bool packed = false; // only when declared packed explicitly
        bool required = false;
        size_t index = 0; // position among the message's fields, extensions included
        const Message* message = nullptr;
        const Enum* enumType = nullptr;
        uint64_t defaultBits = 0;
        double defaultReal = 0;
        std::string defaultText; // string default, or the enum default's name

        // Written even when equal to its default.
        bool AlwaysWritten() const { return required || repeated; }
    };

    struct Message {
        std::string fullName;
        NameMap<Field> fields;
        std::unordered_map<uint32_t, const Field*> numbers;
        std::vector<const Field*> smallNumbers; // the same, indexed by number, for numbers below 1024

        // Keys from scripts are interned Lua strings, so the same key arrives at the same address again;
        // recent hits are remembered by address and confirmed by comparing the text.
        const Field* Find(std::string_view key) const;
        // A pinned key is one whose text stays at its address while this message lives (its Lua string is
        // kept alive), so it is found by address alone. Two slots serve each address.
        const Field* FindPinned(const char* key) const;
        void Pin(const char* key, const Field& field) const;
        // The field of a key, without the cache.
        const Field* FindName(std::string_view key) const;
        const Field* FindNumber(uint32_t number) const;
        size_t FieldCount() const { return fields.size(); }

    private:
        struct Recent {
            const char* key = nullptr;
            const Field* field = nullptr;
            bool pinned = false;
        };
        static size_t SlotOf(const char* key);
        static constexpr int recentBits = 5;
        mutable std::array<Recent, size_t{1} << recentBits> recent{};
    };

    ProtobufSchema();

    // Registers the files of a serialized FileDescriptorSet. On failure returns false and sets `error`;
    // files registered before the failure stay.
    bool Register(std::string_view bytes, std::string& error);

    const Message* FindMessage(std::string_view fullName) const;
    const Enum* FindEnum(std::string_view fullName) const;

private:
    bool Build(const google::protobuf::FileDescriptorProto& proto, std::string& error);
    void AddFile(const google::protobuf::FileDescriptor& file,
                 const google::protobuf::FileDescriptorProto& proto);
    void DeclareMessage(const google::protobuf::Descriptor& type);
    void DeclareEnum(const google::protobuf::EnumDescriptor& type);
    void DefineMessage(const google::protobuf::Descriptor& type,
                       const google::protobuf::DescriptorProto& proto);
    void AddField(const google::protobuf::FieldDescriptor& field,
                  const google::protobuf::FieldDescriptorProto& proto);
    void SetDefault(Field& field, const google::protobuf::FieldDescriptorProto& proto) const;

    google::protobuf::DescriptorPool pool;
    NameMap<std::unique_ptr<Message>> messages;
    // The message found last by each of a few type name addresses, as in Message::Find.
    struct RecentMessage {
        const char* name = nullptr;
        const Message* message = nullptr;
    };
    static constexpr int recentMessageBits = 3;
    mutable std::array<RecentMessage, size_t{1} << recentMessageBits> recentMessages{};
    NameMap<std::unique_ptr<Enum>> enums;
};

} // namespace Engine
