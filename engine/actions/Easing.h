// The easing curves: functions from linear progress t in 0..1 to eased progress.
#pragma once

namespace eng::easing {

float bounceIn(float t);
float bounceOut(float t);
float backIn(float t);
float backOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

}  // namespace eng::easing
