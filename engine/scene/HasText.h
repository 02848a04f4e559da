// Implemented by nodes that show a text (labels, text fields, titled buttons), so that tools and
// tests can find a node by what it shows without knowing its class.
#pragma once

#include <string>

namespace eng {

class HasText
{
public:
    virtual ~HasText() = default;
    virtual std::string getShownText() const = 0;
};

}  // namespace eng
