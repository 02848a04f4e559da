// Builds every request to the mini-game server (token login, rooms, bets, rankings, histories,
// chat, lucky wheel, floating slots) and sends it on the mini-game connection.
#pragma once

#include "Classes/core/Singleton.h"

#include <string>
#include <vector>

class GMJsonMessage;

class GMSendDataMiniGame : public Singleton<GMSendDataMiniGame>
{
public:
    void send(const GMJsonMessage& message);

    void loginWithToken(const std::string& account, const std::string& token);
    void logout() {}
    void subcribe(const std::string& name, int room);
    void unSubcribe(const std::string& name, int room);
    void changeRoom(const std::string& name, int from, int to);
    void betTaiXuu(double a, bool b, int c, int d, double e, int f);
    void betTaiXiuEvent01(double a, bool b, int c, int d, double e, int f, const std::string& text);
    void betBauCua(double a, int b, double c, const std::string& text);
    void betMiniPoker(int a, int b, int c, bool flag);
    void getPotMiniPoker(int room);
    void taixiuRank(bool flag);
    void baucuaRank(bool flag);
    void minipokerRank(bool flag);
    void taixiuPhien(double roundId);
    void taixiuHistory(bool flag);
    void baucuaHistory(bool flag);
    void minipokerHistory(bool flag);
    void requestTaiXiuChatHistory();
    void chatTaiXiu(const std::string& text);
    void requestBauCuaChatHistory();
    void chatBauCua(const std::string& text);
    void vqmmGetSpin(int value);
    void vqmmSpin();
    void vqmmHistory();
    void slot_Subscribe(int game);
    // The floating slots send the room as given (no "- 1" as on the main server).
    void slot_Spin(int game, int room, const std::vector<int>& lines);
    void slot_History(int a, int b, int c);
    void slot_VinhDanh(int a, bool flag, int b, int c);
    void slot_JAckValues(int game);
};
