#include "persistence/XmlFiles.h"

#include "persistence/XmlParse.h"

#include <nuv/BstrUtf8.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace nuv::persistence {
namespace {

std::filesystem::path fsPath(std::u16string_view path)
{
    return std::filesystem::path(Utf8FromUtf16(path));
}

// A name beside the target that no other save in this process uses.
std::filesystem::path temporaryBeside(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = target;
    temp += ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "~";
    return temp;
}

bool writeAll(const std::filesystem::path& path, std::string_view head, std::string_view body)
{
    std::FILE* file = std::fopen(path.c_str(), "wbx");  // x: never write through an existing file
    if (!file)
        return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
              std::fwrite(body.data(), 1, body.size(), file) == body.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

bool pathExists(std::u16string_view path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return std::filesystem::exists(fsPath(path), ec);
}

HRESULT saveDocumentFile(std::u16string_view path, std::string_view documentText)
{
    if (path.empty())
        return S_FALSE;
    const std::filesystem::path target = fsPath(path);
    const std::filesystem::path temp = temporaryBeside(target);
    std::error_code ec;
    if (!writeAll(temp, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", documentText)) {
        std::filesystem::remove(temp, ec);
        return S_FALSE;
    }
    // A file saved over keeps its permissions.
    const auto existing = std::filesystem::status(target, ec);
    if (!ec && std::filesystem::is_regular_file(existing))
        std::filesystem::permissions(temp, existing.permissions(), ec);
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return S_FALSE;
    }
    return S_OK;
}

pugi::xml_node loadDocumentFile(pugi::xml_document& doc, std::u16string_view path)
{
    const std::filesystem::path file = fsPath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    if (!doc.load_file(file.c_str(), kParseOptions, pugi::encoding_auto))
        return {};
    return documentRoot(doc);
}

ProjectPaths projectPaths(std::u16string_view path)
{
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == u'.')
            return {std::u16string(path.substr(0, i)), std::u16string(path)};
        if (path[i] == u'/')
            return {std::u16string(path), std::u16string(path) + u".xml"};
    }
    return {std::u16string(), std::u16string(path)};
}

void ensureDirectory(std::u16string_view path)
{
    if (path.empty())
        return;
    std::error_code ec;
    const std::filesystem::path dir = fsPath(path);
    if (!std::filesystem::exists(dir, ec))
        std::filesystem::create_directory(dir, ec);
}

}  // namespace nuv::persistence
