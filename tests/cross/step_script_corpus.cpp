// Writes the step lists on which the Windows command tools are held to the
// Linux ones (tests/cross/compare_tools.sh): the three built-in solutions,
// for both tools, and for the replay seeded lists of legal steps mixed with
// what a player's text may hold. The solver gets only the solutions and their
// beginnings: it settles those in a fraction of a second, where a seeded list
// may take it many.
//
//   step_script_corpus DIR COUNT
//
// DIR receives the lists and cases.tsv, one case a line: the tool, its
// options, the list's file and whether it comes on standard input.

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "demo/builtin_solutions.h"
#include "platform/text_codec.h"
#include "rules/step_text.h"
#include "solver/position.h"
#include "solver/random_play.h"

namespace {

using namespace kalvenor;

// Lines a player's text may hold besides clean steps (UTF-8; those marked
// raw are GBK bytes as they are and go only into GBK lists).
struct OddLine {
    std::string_view text;
    bool raw = false;
};
constexpr OddLine kOddLines[] = {
    {""},
    {" 5 , 95"},
    {"１２,８８"},
    {"你好,世界"},
    {"01，91"},
    {"1.9,91.7"},
    {"-3,5"},
    {"100,100"},
    {"99999999999,1"},
    {"5"},
    {"5,"},
    {",5"},
    {"abc,def"},
    {"\xF0\x9F\x98\x80,5"},
    {"\x1A"},
    {"1,91\x1A"},
    {"\t7,\t93"},
    {"\x81", true},
    {"\xC4\xE3\xBA\xC3,50", true},
    {"\xFF\xFF,2", true},
    {"3,97\x81", true},
};
constexpr std::string_view kLineEnds[] = {"\r\n", "\n", "\r"};

std::vector<std::string> hopefulLines(std::mt19937& random)
{
    std::vector<std::string> lines;
    const int length = std::uniform_int_distribution<int>(1, 95)(random);
    for (const solver::Step step : solver::hopefulClearingPlay(random, length))
        lines.push_back(stepLine(step));
    return lines;
}

// Odd lines slipped between the steps, now and then.
std::string mixedText(std::mt19937& random, const std::vector<std::string>& steps, bool gbk)
{
    std::bernoulli_distribution odd(0.08);
    std::uniform_int_distribution<std::size_t> pickOdd(0, std::size(kOddLines) - 1);
    std::uniform_int_distribution<std::size_t> pickEnd(0, std::size(kLineEnds) - 1);
    const std::string_view lineEnd =
        std::bernoulli_distribution(0.7)(random) ? "\r\n" : kLineEnds[pickEnd(random)];
    std::string text;
    auto append = [&](std::string_view line, bool raw) {
        if (!text.empty())
            text += lineEnd;
        text += raw ? std::string(line) : (gbk ? utf8ToGbk(line) : std::string(line));
    };
    for (const std::string& step : steps) {
        while (odd(random)) {
            const OddLine& line = kOddLines[pickOdd(random)];
            if (line.raw && !gbk)
                continue;
            append(line.text, line.raw);
        }
        append(step, false);
    }
    if (std::bernoulli_distribution(0.3)(random))
        text += lineEnd;
    return text;
}

bool writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

struct Case {
    std::string tool;
    std::string options;
    std::string file;
    bool onStandardInput = false;
};

class Corpus {
public:
    explicit Corpus(std::string dir) : dir_(std::move(dir)) {}

    bool add(const std::string& name, std::string_view bytes, std::vector<Case> cases)
    {
        if (!writeFile(dir_ + "/" + name, bytes))
            return false;
        for (Case& c : cases) {
            c.file = name;
            cases_.push_back(std::move(c));
        }
        return true;
    }

    bool writeCases() const
    {
        std::string table;
        for (const Case& c : cases_)
            table += c.tool + "\t" + c.options + "\t" + c.file + "\t" +
                (c.onStandardInput ? "stdin" : "file") + "\n";
        return writeFile(dir_ + "/cases.tsv", table);
    }

private:
    std::string dir_;
    std::vector<Case> cases_;
};

// The solutions, and their beginnings for the solver.
bool addSolutions(Corpus& corpus)
{
    for (int n = 1; n <= kSolutionCount; ++n) {
        const std::string_view script = solutionScript(n);
        const std::string name = "solution-" + std::to_string(n) + ".txt";
        if (!corpus.add(name,
                        script,
                        {{"replay", "--encoding gbk", {}, false},
                         {"replay", "--json --encoding gbk", {}, true},
                         {"solve", "--encoding gbk", {}, false}}))
            return false;
        std::size_t cut = 0;
        for (int part = 1; part <= 3; ++part) {
            for (int lines = 0; lines < 20 && cut != std::string_view::npos; ++lines)
                cut = script.find("\r\n", cut + 1);
            if (cut == std::string_view::npos)
                break;
            const std::string partName =
                "solution-" + std::to_string(n) + "-part-" + std::to_string(part) + ".txt";
            if (!corpus.add(partName,
                            script.substr(0, cut),
                            {{"solve", "--encoding gbk --time-limit 60000", {}, false},
                             {"solve", "--json --encoding gbk --time-limit 60000", {}, true}}))
                return false;
        }
    }
    return true;
}

// Seeded lists: which options and which way in vary with the seed, and some
// lists carry Chinese names.
bool addSeeded(Corpus& corpus, int count)
{
    for (int seed = 1; seed <= count; ++seed) {
        std::mt19937 random(static_cast<std::uint32_t>(seed));
        const bool gbk = std::bernoulli_distribution(0.5)(random);
        const std::string text = mixedText(random, hopefulLines(random), gbk);
        const std::string name = (seed % 10 == 0 ? "步骤-" : "seeded-") + std::to_string(seed) + ".txt";
        std::string options = gbk ? "--encoding gbk" : "";
        if (seed % 3 == 0)
            options += " --json";
        if (seed % 7 == 0)
            options += " --stop-on-error";
        if (!corpus.add(name, text, {{"replay", options, {}, seed % 2 == 0}}))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: step_script_corpus DIR COUNT\n");
        return 2;
    }
    Corpus corpus(argv[1]);
    if (!addSolutions(corpus) || !addSeeded(corpus, std::stoi(argv[2])) || !corpus.writeCases()) {
        std::fprintf(stderr, "step_script_corpus: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
