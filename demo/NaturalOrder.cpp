#include "demo/NaturalOrder.h"

namespace demo {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int rank(char c)
{
    if (c == '/')
        return -1;
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
}

// The run of digits at `at`, without its leading zeros; `at` moves past the run.
std::string_view digitRun(std::string_view s, std::size_t& at)
{
    const std::size_t start = at;
    while (at < s.size() && isDigit(s[at]))
        ++at;
    std::string_view run = s.substr(start, at - start);
    while (run.size() > 1 && run.front() == '0')
        run.remove_prefix(1);
    return run;
}

} // namespace

bool naturalLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = digitRun(a, i);
            const std::string_view y = digitRun(b, j);
            if (x.size() != y.size())
                return x.size() < y.size();
            if (x != y)
                return x < y;
            continue;
        }
        if (rank(a[i]) != rank(b[j]))
            return rank(a[i]) < rank(b[j]);
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return j < b.size();
    return a < b;
}

} // namespace demo
