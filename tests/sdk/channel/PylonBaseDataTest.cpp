/*
 * Checks the keyed JSON object that carries channel data, and the helpers around it: hashing and
 * percent-encoding, XML files under the data path, and the overridable app id and key. The data
 * tests change an object through setters or JSON text and compare the serialised string, so the
 * order of the keys counts as much as their values. Only the XML tests use ChannelFixture; the
 * others work on plain objects and static functions.
 */
#include "sdk/channel/PylonBaseData.h"

#include "ChannelFixture.h"
#include "sdk/channel/AlartMessage.h"
#include "sdk/channel/PylonEvent.h"
#include "sdk/channel/PylonPluginConst.h"
#include "sdk/channel/StringTool.h"
#include "sdk/channel/XmlTool.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(PylonBaseDataTest, SettersWriteTextOrNumbersInInsertionOrder) {
    PylonBaseData data;
    data.SetData("z", 5);
    data.SetInt("a", 5);
    data.SetData("flag", true);
    data.SetData("off", false);
    data.SetData("every", PylonPushRepeatIntervalType::kWEEK);
    // Writing an existing key replaces its value in place: "z" stays first although it is set
    // last, and its type changes from number to text.
    data.SetData("z", "again");
    EXPECT_EQ(data.DataToString(), R"({"z":"again","a":5,"flag":"1","off":"0","every":"3"})");
    EXPECT_TRUE(data.GetBool("flag"));
    EXPECT_FALSE(data.GetBool("off"));
    EXPECT_EQ(data.GetInt("a"), 5);
    EXPECT_EQ(data.GetData("a"), "5");
    EXPECT_EQ(data.GetData("missing"), "");
    EXPECT_THROW(data.GetInt("missing"), std::invalid_argument);
    EXPECT_THROW(data.GetInt("z"), std::invalid_argument);
    // A key that was never set throws when read as a flag or a number, while GetData answers a
    // missing key with empty text.
    EXPECT_THROW(data.GetBool("every2"), std::invalid_argument);
}

TEST(PylonBaseDataTest, StringToDataClearsOrMerges) {
    PylonBaseData data;
    data.StringToData(R"({"a":"1","b":2})", true);
    // Empty text is accepted without the clear flag and leaves the object as it was.
    data.StringToData("", false);
    EXPECT_EQ(data.DataToString(), R"({"a":"1","b":2})");
    // In a merge "a" takes the new value at its old place, "b" survives and "c" goes to the end.
    data.StringToData(R"({"c":true,"a":"x"})", false);
    EXPECT_EQ(data.DataToString(), R"({"a":"x","b":2,"c":true})");
    EXPECT_EQ(data.GetData("c"), "true");

    PylonBaseData copy;
    copy.SetData("old", "1");
    copy.CopyData(data, true);
    EXPECT_EQ(copy.DataToString(), data.DataToString());

    // An array is valid JSON but has no keys, so the clear leaves an empty object; malformed text
    // throws instead.
    data.StringToData("[1,2]", true);
    EXPECT_EQ(data.DataToString(), "{}");
    EXPECT_ANY_THROW(data.StringToData("{broken", true));
}

TEST(PylonBaseDataTest, FreshSignSkipsTheInstanceKeyAndIncludesAnOldSign) {
    PylonBaseData data;
    data.SetData("a", "x");
    data.SetData("data_ins_key", "y");
    data.SetData("b", "z");
    data.freshSign();
    // The signature hashes the values in insertion order with "|" after each one. An existing
    // "sign" counts as a value too, so a second freshSign gives a different result.
    EXPECT_EQ(data.GetData("sign"), StringTool::MD5StringByString("x|z|"));
    const std::string first = data.GetData("sign");
    data.freshSign();
    EXPECT_EQ(data.GetData("sign"), StringTool::MD5StringByString("x|z|" + first + "|"));
}

TEST(PylonBaseDataTest, RenameKeyMovesOnlyAnExistingDistinctKey) {
    PylonBaseData data;
    data.StringToData(R"({"a":"1","b":"2"})", true);
    data.renameKey("a", "a");
    data.renameKey("none", "c");
    data.renameKey("", "c");
    EXPECT_EQ(data.DataToString(), R"({"a":"1","b":"2"})");
    // The target key exists already: the value "1" of "a" replaces "2", and a single "b" remains.
    data.renameKey("a", "b");
    EXPECT_EQ(data.DataToString(), R"({"b":"1"})");
}

TEST(StringToolTest, EncodesEveryByteAndHashesAscii) {
    EXPECT_EQ(StringTool::UrlEncode("a b"), "%61%20%62");
    EXPECT_EQ(StringTool::UrlEncode("\n"), "%0a");
    EXPECT_EQ(StringTool::UrlEncode("\xc3\xa9"), "%c3%a9");
    EXPECT_EQ(StringTool::MD5StringByString(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(StringTool::MD5StringByString("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The two UTF-8 bytes hash like one "?", so different non-ASCII characters can share a hash.
    EXPECT_EQ(StringTool::MD5StringByString("\xc3\xa9"), StringTool::MD5StringByString("?"));
}

class XmlToolTest : public ChannelFixture {};

TEST_F(XmlToolTest, WritesTheSampleOnceAndReadsItBack) {
    EXPECT_EQ(XmlTool::readXMLBelowAsster("/Pylon_mirn/recourse/my.xml"), nullptr);
    XmlTool::createTestXML();
    auto doc = XmlTool::readXMLBelowAsster("/Pylon_mirn/recourse/my.xml");
    ASSERT_NE(doc, nullptr);
    const tinyxml2::XMLElement* elms = doc->FirstChildElement("root")->FirstChildElement("elms");
    EXPECT_STREQ(elms->Attribute("ID"), "0");
    EXPECT_STREQ(elms->Attribute("name"), "naa");
    EXPECT_STREQ(elms->FirstChildElement("ele1")->GetText(), "ele1_value");
    EXPECT_STREQ(elms->FirstChildElement("ele2")->Attribute("index"), "1");

    const auto path = Engine::Application::DataPath() + "/Pylon_mirn/recourse/my.xml";
    // The temporary stream closes at the end of the statement, so the marker is on disk before
    // createTestXML runs; a second write of the sample would remove "kept".
    std::ofstream(path) << "<kept/>";
    XmlTool::createTestXML();
    EXPECT_NE(XmlTool::readXML(path)->FirstChildElement("kept"), nullptr);

    std::ofstream(path) << "<open>";
    EXPECT_THROW(XmlTool::readXML(path), std::runtime_error);

    // Paths from scripts stay below the data path; ".." inside a name is an ordinary name.
    for (const char* outside :
         {"/../my.xml", "/Pylon_mirn/../../etc/my.xml", "..", "/Pylon_mirn\\..\\x.xml"}) {
        // The last path would resolve to "/x.xml", still inside the data path, and is refused all
        // the same: a ".." segment is enough, and a backslash separates segments too.
        EXPECT_THROW(XmlTool::readXMLBelowAsster(outside), std::invalid_argument) << outside;
    }
    EXPECT_EQ(XmlTool::readXMLBelowAsster("/Pylon_mirn/a..b.xml"), nullptr);
}

TEST(PylonPluginConstTest, BuiltInIdAndKeyAreOverridableSettings) {
    EXPECT_EQ(PylonPluginConst::Get().iosAppId.size(), 10u);
    EXPECT_EQ(PylonPluginConst::Get().iosAppKey.size(), 12u);
    PylonPluginConst::Configure({.iosAppId = "1234567890", .iosAppKey = "ABCDEFGHIJKL"});
    EXPECT_EQ(PylonPluginConst::Get().iosAppKey, "ABCDEFGHIJKL");
    // The settings are static, so the override is undone here before it can reach another test.
    PylonPluginConst::ResetForTests();
    EXPECT_NE(PylonPluginConst::Get().iosAppId, "1234567890");

    const PylonEvent event(PylonEventType::EVENT_LOGOUT);
    EXPECT_EQ(event.evtData, nullptr);
    AlartMessage::ShowMessage("title", "content");
}
