#include "tools/help-writer/HelpSource.h"

namespace help_writer {
namespace {

std::string at(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string SourceBlock::field(const std::string& name, const std::string& fallback) const
{
    const auto it = fields.find(name);
    return it != fields.end() ? it->second : fallback;
}

std::string SourceBlock::where() const
{
    return "line " + std::to_string(line) + " (@" + kind + " " + argument + "): ";
}

std::optional<std::vector<SourceBlock>> ParseHelpSource(std::string_view text, std::string& error)
{
    std::vector<SourceBlock> blocks;
    bool inFields = false;
    std::string lastField;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (!line.empty() && line.front() == '@') {
            const std::string_view head = line.substr(1);
            const auto space = head.find(' ');
            SourceBlock block;
            block.kind = std::string(head.substr(0, space));
            block.argument = space == std::string_view::npos ? std::string{} : std::string(Trimmed(head.substr(space)));
            block.line = lineNumber;
            if (block.kind.empty()) {
                error = at(lineNumber, "a block without a kind");
                return std::nullopt;
            }
            blocks.push_back(std::move(block));
            inFields = true;
            lastField.clear();
            continue;
        }
        if (blocks.empty()) {
            if (!Trimmed(line).empty() && line.front() != '#') {
                error = at(lineNumber, "text before the first block");
                return std::nullopt;
            }
            continue;
        }
        SourceBlock& block = blocks.back();
        if (inFields) {
            if (Trimmed(line).empty()) {
                inFields = false;
                continue;
            }
            if ((line.front() == ' ' || line.front() == '\t') && !lastField.empty()) {
                block.fields[lastField].append(" ").append(Trimmed(line));
                continue;
            }
            const auto colon = line.find(": ");
            const std::string_view name = line.substr(0, colon);
            if (colon != std::string_view::npos && !name.empty()
                && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string_view::npos) {
                if (!block.fields.emplace(std::string(name), std::string(Trimmed(line.substr(colon + 2)))).second) {
                    error = at(lineNumber, "the field \"" + std::string(name) + "\" is given twice");
                    return std::nullopt;
                }
                lastField = std::string(name);
                continue;
            }
            inFields = false;
        }
        block.body.append(line).push_back('\n');
    }
    for (SourceBlock& block : blocks) {
        const auto last = block.body.find_last_not_of(" \t\n");
        block.body.erase(last == std::string::npos ? 0 : last + 1);
        if (!block.body.empty())
            block.body.push_back('\n');
    }
    return blocks;
}

} // namespace help_writer
