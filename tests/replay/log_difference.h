// How a replay's log differs from the log the model of the rules works out, told so
// that a failure leads to the rule: the first line that differs, each field of it
// that differs, and the model's constants that decide that field. A change to a rule
// in the game alone shows here as a difference from the model's own copy of the rule.
#ifndef QUARVIX_TESTS_REPLAY_LOG_DIFFERENCE_H
#define QUARVIX_TESTS_REPLAY_LOG_DIFFERENCE_H

#include <string>
#include <vector>

// Where the expected log comes from, for every message below.
extern const char* const MODEL_SOURCE;

// The rules that decide a field of a log line ("flip", "end", "pass" or "shot"), in
// the model's names, or "" for a field the table doesn't know.
std::string rulesOfField(const std::string& lineKind, const std::string& field);

// Empty when the two logs are the same; otherwise the first difference, explained.
std::string logDifference(const std::vector<std::string>& actual,
                          const std::vector<std::string>& expected);

#endif
