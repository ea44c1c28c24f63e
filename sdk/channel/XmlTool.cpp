/*
 * Loads XML files into tinyxml2 documents that the caller owns, and writes one sample file. Script
 * paths enter through readXMLBelowAsster, which checks their components and then hands the joined
 * path to readXML.
 */
#include "sdk/channel/XmlTool.h"

#include "engine/platform/Application.h"

#include <algorithm>
#include <stdexcept>
#include <string>

std::unique_ptr<tinyxml2::XMLDocument> XmlTool::readXML(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path))
        return nullptr;
    auto doc = std::make_unique<tinyxml2::XMLDocument>();
    if (doc->LoadFile(path.string().c_str()) != tinyxml2::XML_SUCCESS)
        throw std::runtime_error("xml " + path.string() + ": " + doc->ErrorStr());
    return doc;
}

std::unique_ptr<tinyxml2::XMLDocument> XmlTool::readXMLBelowAsster(std::string_view relativePath) {
    // The path comes from scripts: a ".." component would read outside the data path.
    for (size_t start = 0; start <= relativePath.size();) {
        const size_t end = std::min(relativePath.find_first_of("/\\", start), relativePath.size());
        // Whole components are compared, so "a/../b" is refused while "a..b" passes. Both slash
        // kinds separate components, and the loop also looks at the one after the last separator.
        if (relativePath.substr(start, end - start) == "..")
            throw std::invalid_argument("xml path leaves the data path: " + std::string(relativePath));
        start = end + 1;
    }
    // The two texts are joined without a separator, so a relative path normally brings its own
    // leading slash.
    return readXML(Engine::Application::DataPath() + std::string(relativePath));
}

void XmlTool::createTestXML() {
    const std::filesystem::path path = Engine::Application::DataPath() + "/Pylon_mirn/recourse/my.xml";
    if (std::filesystem::exists(path))
        return;
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = doc.NewElement("root");
    doc.InsertEndChild(root);
    tinyxml2::XMLElement* elms = root->InsertNewChildElement("elms");
    elms->SetAttribute("ID", "0");
    elms->SetAttribute("name", "naa");
    elms->InsertNewChildElement("ele1")->SetText("ele1_value");
    tinyxml2::XMLElement* ele2 = elms->InsertNewChildElement("ele2");
    ele2->SetText("ele2_value");
    ele2->SetAttribute("index", "1");
    // SaveFile does not create folders, so the parent has to exist first.
    std::filesystem::create_directories(path.parent_path());
    if (doc.SaveFile(path.string().c_str()) != tinyxml2::XML_SUCCESS)
        throw std::runtime_error("xml " + path.string() + ": " + doc.ErrorStr());
}
