// Fades the target in to full opacity, from whatever it shows now.
#pragma once

#include "engine/actions/FadeTo.h"

namespace eng {

class FadeIn : public FadeTo
{
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace eng
