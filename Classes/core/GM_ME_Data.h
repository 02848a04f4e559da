// The logged-in player's own record: filled by the HTTP login and the token-login reply, read by
// every request builder and screen. A plain value; one instance lives inside GMCommon.
#pragma once

#include <string>

struct GM_ME_Data
{
    std::string mUserName;       // account name typed at the HTTP login, sent with every token login
    std::string mDisplayName;    // token-login reply field 5
    std::string mPassword;       // kept only to be remembered in the protected store; never logged
    double mUserID = 0;          // token-login reply field 1
    double mMoney1 = 0;          // balance named by "mney_boom"; reply field 2
    double mMoney3 = 0;          // carried in copies only
    bool mFlag = false;          // carried in copies only
    bool mNewMail = false;       // stored under "has_new_email" after every token login
    std::string mText1;          // carried in copies only
    std::string mText2;          // carried in copies only
    int mValue11 = 0;            // token-login reply field 9
    int mValue12 = 0;            // token-login reply field 8
    int mValue13 = 0;            // token-login reply field 10
    int mZoneID = 0;             // current zone; reply field 11
    double mTableID = 0;         // the table the player sits at; reply field 12
    int mRoomType = 0;           // first value of the tapped table's room header (Lieng, Poker)
    int mValue17 = 0;            // written by the table scenes
    double mMoney2 = 0;          // balance named by "mney_xu"; reply field 3
    double mSafeMoney = 0;       // safe-box balance
    int mMoneyType = 0;          // a bool: true plays money 1; reply field 4
    std::string mAccessToken;    // from the HTTP login; never logged
    int mLoginType = 0;          // 0 account, 1 device, 2 Facebook
    std::string mAvatar;         // reply field 6
    int mActivated = 0;          // a bool: account activated by phone; reply field 7
    double mLockedMoney = 0;     // table bet times the zone's lock factor; 0 outside tables
    std::string mPhone;          // reply field 14
    int mValue27 = 0;            // token-login reply field 13
    std::string mFullName;       // HTTP login "ho_va_ten"
    std::string mEmail;          // HTTP login "email"
    std::string mBirthday;       // HTTP login "birthday"
    std::string mIdentityCard;   // HTTP login "cmt"
};
