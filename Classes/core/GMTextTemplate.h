// Fills the numbered placeholders "#1" to "#9" of a text in one pass over the template, so a
// value that itself holds "#2" stays text instead of being replaced again.
#pragma once

#include <string>
#include <vector>

class GMTextTemplate
{
public:
    // "#n" takes values[n - 1]; a placeholder without a value stays as written.
    static std::string fill(const std::string& text, const std::vector<std::string>& values);
};
