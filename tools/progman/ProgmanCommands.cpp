/*
 * Turns a command string into a list of names and arguments with a single forward pass, one
 * character of lookahead and no backtracking. The commands, command and argument methods call each
 * other in that order and share the read position; each leaves it on the delimiter its caller
 * expects. An empty optional from any level is passed straight up, so no partial list gets out.
 */
#include "tools/progman/ProgmanCommands.h"

namespace progman {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<std::vector<Command>> commands()
    {
        std::vector<Command> list;
        skipBlanks();
        while (!atEnd()) {
            if (!take('['))
                return std::nullopt;
            std::optional<Command> c = command();
            if (!c || !take(']'))
                return std::nullopt;
            list.push_back(std::move(*c));
            skipBlanks();
        }
        // Empty or all-blank text is invalid too, not a successful run of no commands.
        if (list.empty())
            return std::nullopt;
        return list;
    }

private:
    std::optional<Command> command()
    {
        Command c;
        skipBlanks();
        while (!atEnd() && peek() != '(' && peek() != ']' && !isBlank(peek()))
            c.name += next();
        if (c.name.empty())
            return std::nullopt;
        skipBlanks();
        // Parentheses are optional: [Reload] returns here with no arguments, and the caller then
        // takes the bracket.
        if (!take('('))
            return c;
        // Each argument must be followed by a comma or the closing parenthesis, so (a,) gives two
        // arguments, the second empty.
        for (;;) {
            std::optional<std::string> a = argument();
            if (!a)
                return std::nullopt;
            c.arguments.push_back(std::move(*a));
            if (take(')'))
                break;
            if (!take(','))
                return std::nullopt;
        }
        // "Name()" has no arguments rather than one empty one.
        if (c.arguments.size() == 1 && c.arguments[0].empty() && !lastWasQuoted_)
            c.arguments.clear();
        skipBlanks();
        return c;
    }

    std::optional<std::string> argument()
    {
        std::string a;
        skipBlanks();
        // Set afresh for each argument, which lets command() tell Name("") with one empty argument
        // from Name() with none.
        lastWasQuoted_ = take('"');
        if (lastWasQuoted_) {
            for (;;) {
                if (atEnd())
                    return std::nullopt;
                const char ch = next();
                if (ch != '"') {
                    a += ch;
                    continue;
                }
                // A second quote right after the first is a literal one, so "a""b" reads as a"b;
                // otherwise the argument ends here.
                if (!take('"'))
                    break;
                a += '"';
            }
            skipBlanks();
            if (atEnd() || (peek() != ',' && peek() != ')'))
                return std::nullopt;
            return a;
        }
        while (!atEnd() && peek() != ',' && peek() != ')') {
            if (peek() == '"' || peek() == '(' || peek() == '[' || peek() == ']')
                return std::nullopt;
            a += next();
        }
        // Only the ends are trimmed: ( my app ) gives "my app" with its inner blank.
        while (!a.empty() && isBlank(a.back()))
            a.pop_back();
        return a;
    }

    bool atEnd() const { return at_ >= text_.size(); }
    // Neither peek nor next checks the bounds, so callers test atEnd first.
    char peek() const { return text_[at_]; }
    char next() { return text_[at_++]; }
    bool take(char c)
    {
        if (atEnd() || peek() != c)
            return false;
        ++at_;
        return true;
    }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(peek()))
            ++at_;
    }

    // A view, not a copy: the text must outlive the parser, while the commands returned own their
    // strings.
    std::string_view text_;
    std::size_t at_ = 0;
    bool lastWasQuoted_ = false;
};

} // namespace

std::optional<std::vector<Command>> parseCommands(std::string_view text)
{
    return Parser(text).commands();
}

} // namespace progman
