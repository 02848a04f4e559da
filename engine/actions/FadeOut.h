// Fades the target out to opacity 0, from whatever it shows now.
#pragma once

#include "engine/actions/FadeTo.h"

namespace eng {

class FadeOut : public FadeTo
{
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace eng
