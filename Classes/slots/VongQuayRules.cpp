/*
 * Turns the info text into spins, pot, prizes and packages, and works out the wheel's geometry
 * without touching any node. placeItem and stopAngle form a pair: the turn must undo the angle at
 * which a prize was placed, so a change to one needs the same change in the other.
 */
#include "Classes/slots/VongQuayRules.h"

#include "Classes/core/GMJsonMessageData.h"
#include "Classes/core/GMSeparators.h"

#include <cmath>
#include <numbers>

namespace VongQuayRules {

namespace {

double amount(GMJsonMessageData& fields)
{
    const double value = GMJsonMessageData::finite(fields.readDouble());
    return std::isfinite(value) ? value : 0;
}

}  // namespace

std::optional<Info> parseInfo(const std::string& text)
{
    const std::vector<std::string> parts = GMJsonMessageData::split(text, SEPERATOR_DIFF_ARRAY[0]);
    if (parts.size() < 3) return std::nullopt;
    Info info;
    GMJsonMessageData head(parts[0]);
    info.spins = head.readInt();
    // This field is read just to step over it; the pot comes next.
    head.readDouble();
    info.pot = amount(head);
    // Tested first so that an empty part gives an empty list, not a blank prize.
    if (!parts[1].empty()) {
        for (const std::string& record : GMJsonMessageData::split(parts[1], SEPERATOR_ARRAY[0])) {
            GMJsonMessageData fields(record);
            VongQuayItemData prize;
            prize.type = fields.readInt();
            prize.title = fields.readUTF();
            prize.picture = fields.readUTF();
            prize.prizeId = fields.readInt();
            prize.value = amount(fields);
            info.prizes.push_back(std::move(prize));
        }
    }
    if (!parts[2].empty()) {
        for (const std::string& record : GMJsonMessageData::split(parts[2], SEPERATOR_ARRAY[0])) {
            GMJsonMessageData fields(record);
            VongQuayGetSpinData package;
            package.spins = fields.readInt();
            package.price = amount(fields);
            info.packages.push_back(package);
        }
    }
    return info;
}

// Angles run clockwise from the top, hence sine for x and cosine for y: n = 0 lies at the bottom,
// 3 at the left, 6 at the top.
Placement placeItem(int n, float discWidth, float discHeight)
{
    const float degrees = 30.0f * static_cast<float>(n) - 180.0f;
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {eng::Vec2(discWidth / 2 + kItemRadius * std::sin(radians), discHeight / 2 + kItemRadius * std::cos(radians)),
            degrees};
}

// Index 4 sits at -60 degrees and gets 6900, nineteen turns plus 60, which brings it to the top;
// index 6 is there already and gets twenty whole turns.
float stopAngle(int i)
{
    return i < 6 ? 7020.0f - 30.0f * static_cast<float>(i) : 7200.0f - 30.0f * static_cast<float>(i - 6);
}

std::vector<eng::Vec2> packageLayout(int count, float centreX)
{
    std::vector<eng::Vec2> at;
    count = std::min(count, kMaxPackages);
    auto row = [&](int from, int to, float y) {
        // Centres a row of any length: three buttons stand at -170, 0 and 170, two at -85 and 85.
        const float middle = static_cast<float>(to - from - 1) / 2;
        for (int k = 0; k < to - from; ++k) at.emplace_back(centreX + (static_cast<float>(k) - middle) * 170, y);
    };
    if (count <= 0) return at;
    if (count <= 3) {
        row(0, count, -36);
    } else if (count == 4) {
        row(0, 2, -36);
        row(2, 4, -110);
    } else {
        row(0, 3, -36);
        row(3, count, -110);
    }
    return at;
}

}  // namespace VongQuayRules
