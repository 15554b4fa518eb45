/*
 * Keeps the data root in one function-local string and maps any path that begins with the data
 * folder onto it. SamePath compares two paths after that mapping and a lexical normalisation,
 * without touching the disk. IsPlainFileName checks a typed name against its rules in turn and
 * gives the first one it breaks.
 */
#include "engine/DataPath.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{
std::string& Root()
{
    static std::string root = "Data";
    return root;
}
}   // namespace

void SetDataRoot(std::string root)
{
    // Trailing separators are trimmed so ResolveDataPath can join with a single '/', e.g.
    // "C:/src/Data//" becomes "C:/src/Data"; a one-character root such as "/" is kept whole.
    while (root.size() > 1 && (root.back() == '/' || root.back() == '\\'))
        root.pop_back();
    Root() = std::move(root);
}

const std::string& DataRoot() { return Root(); }

std::string ResolveDataPath(std::string_view path)
{
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    std::string_view rest = p;
    // The "./" prefixes are dropped only to recognise the data folder; a path outside it is
    // returned from p, with them still there.
    while (rest.starts_with("./"))
        rest.remove_prefix(2);
    if (rest.size() >= 4)
    {
        const bool isData = std::tolower(static_cast<unsigned char>(rest[0])) == 'd' &&
                            std::tolower(static_cast<unsigned char>(rest[1])) == 'a' &&
                            std::tolower(static_cast<unsigned char>(rest[2])) == 't' &&
                            std::tolower(static_cast<unsigned char>(rest[3])) == 'a';
        // The folder name must end the path or be followed by '/', so "Database/x" is left as is.
        // Example: ".\\Data\\\\a.json" becomes "./Data//a.json", then rest "a.json", then Root() +
        // "/a.json".
        if (isData && (rest.size() == 4 || rest[4] == '/'))
        {
            rest.remove_prefix(4);
            while (rest.starts_with("/"))
                rest.remove_prefix(1);
            return rest.empty() ? Root() : Root() + "/" + std::string(rest);
        }
    }
    return p;
}

bool SamePath(std::string_view a, std::string_view b)
{
    // Resolving first lands every spelling of the data folder on the same root; lexically_normal
    // folds "." and doubled separators, and the comparison keeps case.
    const auto place = [](std::string_view path) {
        return std::filesystem::path(ResolveDataPath(path)).lexically_normal().generic_string();
    };
    return place(a) == place(b);
}

bool IsPlainFileName(std::string_view name, std::string* why)
{
    std::string reason;
    if (name.empty())
        reason = "Enter a name";
    else if (!IsValidUtf8(name))
        reason = "The name is not valid UTF-8";
    else if (name.find_first_of("/\\") != std::string_view::npos)
        reason = "A name cannot hold '/' or '\\': the file stays in its folder";
    else if (name == "." || name == "..")
        reason = name == "." ? "\".\" is not a file name" : "\"..\" is not a file name";
    else if (std::any_of(name.begin(), name.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        reason = "A name cannot hold control characters";
    else if (name.front() == ' ' || name.back() == ' ')
        reason = "A name cannot begin or end with a blank";
    // why is written on success too, as an empty string.
    if (why)
        *why = reason;
    return reason.empty();
}
