// The own profile's answers on a local main game server: the table missions "114", the avatar
// "2016012", the password change "10901" (checked against the stored digest), the display name
// "121004", the personal data "96", login security "170"/"171" and the activation "151" (both
// confirmed with the code the account server sent), and the play histories "2016002".
#pragma once

#include <string>
#include <vector>

namespace localserver {

class AccountSessions;
class AccountStore;
class GameServer;

class ProfileReplies
{
public:
    static constexpr char kNotLoggedIn[] = "Bạn chưa đăng nhập";
    static constexpr char kWrongPassword[] = "Mật khẩu cũ không đúng";
    static constexpr char kPasswordChanged[] = "Đổi mật khẩu thành công, vui lòng đăng nhập lại";
    static constexpr char kBadName[] = "Tên hiển thị phải dài từ 6 đến 20 ký tự, chỉ gồm chữ, số, dấu chấm và gạch dưới";
    static constexpr char kWrongCode[] = "Mã xác thực không đúng";
    static constexpr char kSecurityOn[] = "Đã bật bảo mật đăng nhập";
    static constexpr char kSecurityOff[] = "Đã tắt bảo mật đăng nhập";
    static constexpr char kActivated[] = "Kích hoạt tài khoản thành công";
    static constexpr char kBadRequest[] = "Yêu cầu không hợp lệ";

    struct Mission
    {
        int zone;
        const char* name;
        int multiplier;
        int status;
    };
    static const std::vector<Mission> kMissions;

    // The "114" field text: the missions as records of zone, name, multiplier and status.
    static std::string missionPayload();
    // The "2016002" field text of a history kind (true: the first currency's) at a zone.
    static std::string historyPayload(bool first, int zone);

    static void install(GameServer& server, AccountStore& store, AccountSessions& sessions);
};

}  // namespace localserver
