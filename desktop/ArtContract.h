#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The art contract: what the game asks of the art, kept as text in assets/contract/ and read
// here both by `nuvelorima --check-art` and by the placeholder tests, so that the two cannot
// drift apart.
//   asset_names.txt        every file the game loads by name, one a line
//   skeleton_contract.txt  skeleton<TAB>animation|slot|bone<TAB>name
//   timers.txt             scene<TAB>left<TAB>op<TAB>right<TAB>why: the lengths the scenes' timers need
//   font_texts.txt         font<TAB>text: the texts drawn with each font ("@captions": every caption)
// Lines starting with '#' and empty lines are comments.
namespace desktop {

// skeleton -> "animation" | "slot" | "bone" -> names
using SkeletonContract = std::map<std::string, std::map<std::string, std::vector<std::string>>>;

// One rule of timers.txt. Terms are numbers, anim:SKELETON:ANIMATION or sound:FILE.
struct TimerRule {
    struct Term {
        double sign = 1;
        std::string kind;  // "number", "anim", "sound"
        std::string first, second;
        double number = 0;
    };
    std::string scene, op, why, text;
    std::vector<Term> left, right;
};

// The length of an anim: or sound: term; nullopt when it cannot be measured (missing art).
using TermLength = std::function<std::optional<double>(const TimerRule::Term&)>;

struct RuleResult {
    bool measured = false;  // every term had a length
    bool holds = false;
    double left = 0, right = 0;
};

std::vector<std::string> contractLines(const std::string& text);
SkeletonContract parseSkeletonContract(const std::string& text);
// Rules that cannot be read are left out with their line in `errors`.
std::vector<TimerRule> parseTimerRules(const std::string& text, std::vector<std::string>* errors = nullptr);
std::map<std::string, std::vector<std::string>> parseFontTexts(const std::string& text);

RuleResult evaluate(const TimerRule& rule, const TermLength& length);
// "anim:Sleep_View:Yawn", "sound:Bath_Start.mp3", "6": the term as written.
std::string termText(const TimerRule::Term& term);

}  // namespace desktop
