// The command of every message on both socket connections and of every local event that travels the
// same queue: one constant text each, shared by the request builders, the handlers and the posters.
#pragma once

// Codes are compared as whole texts, byte for byte ("3" and "0003" are different commands) and are
// never parsed as numbers. A server code is all digits; a local event is a word, so the two kinds
// can never collide in the one queue both connections feed.
//
// Four texts carry two constants each: "1105" (CMD_SIT_DOWN, CMD_TABLE_INFO), "1112"
// (CMD_DEAL_CARDS, CMD_DEAL_CARDS_BETTING), "1114" (CMD_END_GAME, CMD_END_GAME_XOCDIA) and "1245"
// (CMD_TURN_CARD, CMD_FINISH_ARRANGE). Both constants of a pair name one command: register a
// handler for the text once.
//
// The constants are compile-time character arrays rather than std::string objects so that another
// source's static initialiser may use them without depending on initialisation order.

// ---- Main game server and the core's local events ----

inline constexpr char CMD_PING[] = "1";                               // keep-alive ping and its echo
inline constexpr char EVENT_CONNECTION[] = "Connection";              // never used
inline constexpr char EVENT_CONNECTION_LOST[] = "ConnectionLost";     // the main connection was lost
inline constexpr char CMD_LOGIN_TOKEN[] = "1000";                     // token login on the main server
inline constexpr char CMD_UNUSED_100001[] = "100001";                 // never used
inline constexpr char CMD_LOGOUT[] = "1505";
inline constexpr char CMD_ENTER_ZONE[] = "110701";                    // reply lists rooms and tables
inline constexpr char CMD_ENTER_NEW_TABLE[] = "1100";                 // create and enter a new table
inline constexpr char CMD_ENTER_TABLE[] = "121007";                   // enter an occupied table by id
inline constexpr char CMD_SIT_DOWN[] = "1105";
inline constexpr char CMD_USER_SIT_DOWN[] = "1106";                   // another player sat down
inline constexpr char CMD_TABLE_INFO[] = "1105";                      // the snapshot a newcomer gets
inline constexpr char CMD_LEAVE_TABLE[] = "1103";
inline constexpr char CMD_START_GAME[] = "1108";
inline constexpr char CMD_READY[] = "1110";
inline constexpr char CMD_DEAL_CARDS[] = "1112";
inline constexpr char CMD_PLAY_CARDS[] = "1104";                      // play or pass; Phom discard
inline constexpr char CMD_PHOM_DRAW_CARD[] = "1125";
inline constexpr char CMD_PHOM_TAKE_CARD[] = "1126";                  // take the discarded card
inline constexpr char CMD_PHOM_LAY_DOWN[] = "1127";                   // lay down melds
inline constexpr char CMD_PHOM_LAY_OFF[] = "1128";                    // lay a card off onto a meld
inline constexpr char CMD_END_GAME[] = "1114";
inline constexpr char CMD_RECONNECT_TABLE[] = "3";                    // rejoin after the foreground
inline constexpr char CMD_KICKED_OUT[] = "1116";                      // forced out of the table
inline constexpr char CMD_TABLE_SETTINGS[] = "1242";
inline constexpr char CMD_LOGIN_EXPIRED[] = "9999";
inline constexpr char CMD_CHAT[] = "1300";
inline constexpr char CMD_LIST_USER_FREE[] = "1212";                  // free players to invite
inline constexpr char CMD_INVITE[] = "1101";
inline constexpr char CMD_DECLINE_ALL_INVITE[] = "75";
inline constexpr char CMD_ACCEPT_INVITE[] = "1102";
inline constexpr char CMD_TURN_CARD[] = "1245";                       // also Mau Binh's arrangement done
inline constexpr char CMD_BINH_COMPARE[] = "121006";
inline constexpr char CMD_BINH_DECLARE_INSTANT_WIN[] = "121005";
inline constexpr char CMD_BINH_INSTANT_WIN_RESULT[] = "121009";
inline constexpr char CMD_KICK_USER[] = "1117";
inline constexpr char CMD_QUICK_PLAY[] = "1246";
inline constexpr char CMD_PLAYER_INFO[] = "121001";
inline constexpr char CMD_ADVERTISEMENT[] = "51";
inline constexpr char CMD_REGISTER_ACCOUNT[] = "1115";
inline constexpr char CMD_MAIL_LIST[] = "400002";
inline constexpr char CMD_MAIL_READ[] = "400003";
inline constexpr char CMD_CHANGE_MONEY_TYPE[] = "2016001";
inline constexpr char CMD_PLAY_HISTORY[] = "2016002";
inline constexpr char CMD_CHANGE_PASSWORD[] = "10901";
inline constexpr char CMD_CHANGE_DISPLAY_NAME[] = "121004";
inline constexpr char EVENT_UPDATE_MY_NAME_HEADER_BAR[] = "updateMyname_header_bar";
inline constexpr char EVENT_KHOAT_MY_ACCOUNT_SUCCESS[] = "KHoat_My_AccountSuccess";  // never used
inline constexpr char EVENT_UPDATE_MY_MONEY[] = "UPDATE_MY_MONEY";
inline constexpr char EVENT_UPDATE_MY_AVARTAR[] = "UPDATE_MY_AVARTAR";
inline constexpr char CMD_CURRENT_MONEY[] = "121002";
inline constexpr char CMD_SAFE_BOX_BALANCE[] = "121003";
inline constexpr char CMD_EXCHANGE_CURRENCY[] = "2016009";            // one currency to the other
inline constexpr char CMD_STORE_PURCHASE[] = "400010";
inline constexpr char CMD_EXCHANGE_ITEMS[] = "400004";
inline constexpr char CMD_EXCHANGE_ORDER[] = "400005";
inline constexpr char CMD_EXCHANGE_ORDER_HISTORY[] = "400007";
inline constexpr char CMD_EXCHANGE_ORDER_CANCEL[] = "400006";
inline constexpr char CMD_EXCHANGE_AGENTS[] = "130";
inline constexpr char CMD_CHANGE_AVATAR[] = "2016012";
inline constexpr char CMD_SERVER_DIALOG_MESSAGE[] = "2016020";
inline constexpr char EVENT_UPDATE_TYPE_MONEY_HEADER[] = "UPDATE_TYPE_MONEY_HEADER";
inline constexpr char CMD_BAUCUA_TICKER[] = "88";
inline constexpr char CMD_NEWS_TICKER[] = "99";
inline constexpr char CMD_DAILY_BONUS[] = "100";
inline constexpr char CMD_DAILY_BONUS_CLAIM[] = "101";
inline constexpr char CMD_EVENT_LIST[] = "102";                       // events and missions
inline constexpr char CMD_GIFT_LIST[] = "103";
inline constexpr char CMD_EVENT_REWARD[] = "104";
inline constexpr char CMD_IN_GAME_EVENT_LIST[] = "105";
inline constexpr char EVENT_REMOVE_GIT[] = "REMOVE_GIT";              // a claimed gift goes away
inline constexpr char EVENT_REMOVE_EVENT[] = "REMOVE_EVENT";
inline constexpr char CMD_COMMIT_TIME_IN_GAME[] = "106";
inline constexpr char CMD_CONFIRM_TIME_IN_GAME[] = "107";
inline constexpr char EVENT_CONFIRM_TIME_CALLEVENT[] = "CONFIRM_TIME_CALLEVENT";
inline constexpr char CMD_IN_GAME_EVENT_INSERT[] = "109";
inline constexpr char CMD_ALL_JACKPOTS[] = "110";
inline constexpr char CMD_ZONE_JACKPOT[] = "111";
inline constexpr char CMD_JACKPOT_WON[] = "112";
inline constexpr char CMD_JACKPOT_DETAIL[] = "113";
inline constexpr char CMD_SET_CARDS[] = "20170505";                   // a tester's hands for the next deal
inline constexpr char CMD_MISSION_TAB_STATE[] = "114";
inline constexpr char CMD_LEADERBOARD[] = "120";
inline constexpr char CMD_TRANSFER_MONEY[] = "140";
inline constexpr char CMD_TRANSFER_MONEY_OTP[] = "141";               // asks for a one-time code
inline constexpr char CMD_TRANSFER_MONEY_CONFIRM[] = "142";           // confirms with the code
inline constexpr char CMD_BET[] = "2000";
inline constexpr char CMD_FINISH_ARRANGE[] = "1245";
inline constexpr char CMD_DEAL_CARDS_BETTING[] = "1112";
inline constexpr char CMD_BRING_MONEY[] = "121010";                   // bring money to the table
inline constexpr char CMD_SAM_ANNOUNCE[] = "1131";                    // announce or cancel Sam
inline constexpr char CMD_BACAY_SIDE_BET[] = "50001";
inline constexpr char CMD_BACAY_BET_OTHER_SEAT[] = "50000";
inline constexpr char CMD_BACAY_JOIN_POT[] = "50002";
inline constexpr char CMD_BACAY_SELL_BANK[] = "50003";
inline constexpr char CMD_BACAY_BUY_BANK[] = "50004";
inline constexpr char CMD_XOCDIA_BET[] = "3200";
inline constexpr char CMD_XOCDIA_POT_UPDATE[] = "3000";
inline constexpr char CMD_END_GAME_XOCDIA[] = "1114";
inline constexpr char CMD_XOCDIA_HOST[] = "3300";                     // register or resign as host
inline constexpr char CMD_XOCDIA_HOST_REFUSE[] = "3400";              // the host refuses the bets
inline constexpr char CMD_XOCDIA_SELL_DOOR[] = "3500";
inline constexpr char CMD_XOCDIA_BUY_DOOR[] = "3600";
inline constexpr char CMD_XOCDIA_RESULT_HISTORY[] = "3700";
inline constexpr char CMD_XOCDIA_TRANSACTION_HISTORY[] = "3800";
inline constexpr char CMD_XOCDIA_CANCEL_OR_DOUBLE[] = "3900";
inline constexpr char CMD_XOCDIA_PLAYER_LIST[] = "3910";
inline constexpr char CMD_SET_PHONE[] = "150";                        // phone number for activation
inline constexpr char CMD_VERIFY_PHONE_OTP[] = "151";
inline constexpr char CMD_ACCOUNT_ACTIVATED[] = "152";
inline constexpr char CMD_BANNER_LIST[] = "160";
inline constexpr char EVENT_OPEN_MINI_GAME[] = "OPEN_MINI_GAME";
inline constexpr char CMD_FEEDBACK[] = "161";
inline constexpr char CMD_MONEY_HISTORY[] = "97";
inline constexpr char CMD_UPDATE_PERSONAL_DATA[] = "96";
inline constexpr char CMD_MATCH_NUMBER[] = "95";                      // the table's match number
inline constexpr char CMD_STORE_PRODUCTS[] = "93";
inline constexpr char CMD_CARD_TOPUP_INFO[] = "2017501";
inline constexpr char CMD_CARD_TOPUP[] = "2017502";
inline constexpr char CMD_SMS_TOPUP_LIST[] = "2017503";
inline constexpr char CMD_GIFT_CODE[] = "2017504";
inline constexpr char CMD_LOGIN_SECURITY_ON[] = "170";
inline constexpr char CMD_LOGIN_SECURITY_OFF[] = "171";
inline constexpr char CMD_SAFE_BOX_DEPOSIT[] = "172";
inline constexpr char CMD_SAFE_BOX_WITHDRAW[] = "173";
inline constexpr char CMD_SLOT_SUBSCRIBE[] = "1001";                  // full-screen slot machines
inline constexpr char CMD_SLOT_UNSUBSCRIBE[] = "1003";
inline constexpr char CMD_SLOT_CHANGE_ROOM[] = "1002";
inline constexpr char CMD_SLOT_SPIN[] = "2001";
inline constexpr char CMD_SLOT_TRIAL_SPIN[] = "2005";
inline constexpr char CMD_SLOT_DOUBLE_UP[] = "2002";
inline constexpr char CMD_SLOT_JACKPOTS[] = "2003";
inline constexpr char CMD_SLOT_HISTORY[] = "2004";
inline constexpr char CMD_SLOT_CHAT_HISTORY[] = "1004";
inline constexpr char CMD_SLOT_CHAT[] = "1005";
inline constexpr char CMD_SLOT_RANKING[] = "1006";
inline constexpr char CMD_SLOT_HALL_OF_FAME[] = "1007";
inline constexpr char CMD_SLOT_JACKPOT_HISTORY[] = "1008";

// ---- Mini-game server and its connection's local events ----

inline constexpr char EVENT_CONNECT_SUCCESS[] = "CONNECT_SUCCESS";    // mini-game connection is up
inline constexpr char EVENT_CONNECT_LOST[] = "CONNECT_LOST";          // lost, or a round clock slipped
inline constexpr char CMD_MINI_LOGIN_TOKEN[] = "2016008";
inline constexpr char CMD_MINI_SUBSCRIBE[] = "2200";
inline constexpr char CMD_MINI_UNSUBSCRIBE[] = "2220";
inline constexpr char CMD_TAIXIU_INFO[] = "2100";
inline constexpr char CMD_TAIXIU_UPDATE[] = "2140";
inline constexpr char CMD_TAIXIU_BET[] = "2130";
inline constexpr char CMD_TAIXIU_RESULT[] = "2110";
inline constexpr char CMD_TAIXIU_CHAT_HISTORY[] = "2198";
inline constexpr char CMD_TAIXIU_CHAT[] = "2199";
inline constexpr char CMD_TAIXIU_PRIZE[] = "2120";
inline constexpr char EVENT_MONEY_TAI_XIU_NOTIFICATION[] = "MONEY_TAI_XIU_NOTIFICATION";
inline constexpr char CMD_TAIXIU_RANKING[] = "2201";
inline constexpr char CMD_TAIXIU_HISTORY[] = "2202";
inline constexpr char CMD_TAIXIU_ROUND_DETAIL[] = "2203";
inline constexpr char CMD_BAUCUA_CHAT_HISTORY[] = "2230";
inline constexpr char CMD_BAUCUA_CHAT[] = "2231";
inline constexpr char CMD_BAUCUA_BET[] = "2330";
inline constexpr char CMD_BAUCUA_PRIZE[] = "2320";
inline constexpr char EVENT_MONEY_BAU_CUA_NOTIFICATION[] = "MONEY_BAU_CUA_NOTIFICATION";
inline constexpr char CMD_BAUCUA_INFO[] = "2300";
inline constexpr char CMD_BAUCUA_UPDATE[] = "2340";
inline constexpr char CMD_BAUCUA_RESULT[] = "2310";
inline constexpr char CMD_BAUCUA_RANKING[] = "2301";
inline constexpr char CMD_BAUCUA_HISTORY[] = "2302";
inline constexpr char CMD_MINIPOKER_SPIN[] = "2400";
inline constexpr char CMD_MINIPOKER_POT_UPDATE[] = "2440";
inline constexpr char CMD_MINIPOKER_POT[] = "2410";
inline constexpr char CMD_MINIPOKER_RANKING[] = "2401";
inline constexpr char CMD_MINIPOKER_HISTORY[] = "2402";
inline constexpr char CMD_MINI_CHANGE_ROOM[] = "2210";
inline constexpr char CMD_WHEEL_INFO[] = "2600";                      // lucky wheel
inline constexpr char CMD_WHEEL_SPIN_COUNT[] = "2601";
inline constexpr char CMD_WHEEL_SPIN[] = "2602";
inline constexpr char CMD_WHEEL_HISTORY[] = "2603";
inline constexpr char CMD_WHEEL_POT_UPDATE[] = "2604";
inline constexpr char CMD_MINISLOT_SUBSCRIBE[] = "220";               // floating three-by-three slots
inline constexpr char CMD_MINISLOT_SPIN[] = "221";
inline constexpr char CMD_MINISLOT_HISTORY[] = "222";
inline constexpr char CMD_MINISLOT_HALL_OF_FAME[] = "223";
inline constexpr char CMD_MINISLOT_JACKPOTS[] = "224";
