/*
 * Builds small HTML pages from fixed text and picks one by the request's path. The serve method
 * strips the path prefix, matches the rest against the page names and, for the two jackpot pages,
 * looks up the zone given by the "id" query value. The page text comes from helpers that each
 * return a full document, which html wraps into a reply. Nothing is kept between requests, so
 * serve needs no lock.
 */
#include "tools/localserver/WebPages.h"

#include "Classes/core/GMWebLink.h"

#include <map>
#include <utility>
#include <vector>

namespace localserver {
namespace {

// The table games with a jackpot: zone id, name and the pot's opening amount.
const std::map<int, std::pair<const char*, const char*>> kZones = {
    {4, {"Phỏm", "50.000.000"}},       {5, {"Tiến Lên", "80.000.000"}}, {9, {"Liêng", "30.000.000"}},
    {10, {"Xóc Đĩa", "100.000.000"}}, {11, {"Ba Cây", "40.000.000"}}, {14, {"Mậu Binh", "60.000.000"}},
    {15, {"Poker", "70.000.000"}},    {37, {"Sâm", "50.000.000"}},
};

// Title and body are inserted as they stand, so callers must pass ready HTML.
std::string page(const std::string& title, const std::string& body)
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

// The address goes between double quotes unchanged, so it must not contain one itself.
std::string link(const std::string& href, const std::string& text) { return "<p><a href=\"" + href + "\">" + text + "</a></p>"; }

HttpServer::Reply html(std::string body, int status = 200)
{
    HttpServer::Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = std::move(body);
    return reply;
}

// The shared 404 reply for an unknown page, a bad or unlisted zone id and a method other than GET.
HttpServer::Reply missing() { return html(page("Không tìm thấy", "<p>Trang không tồn tại.</p>"), 404); }

// Link texts are fixed; only the last address varies, built from otherSite. Command 4 appears four
// times because its second argument selects what to open, whereas 2, 3, 5 and 6 are given an empty
// one.
std::string promotion(const std::string& otherSite)
{
    using GMWebLink::callbackLink;
    std::string body = "<h1>Khuyến mại</h1><p>Nạp lần đầu được tặng thêm 50%. Chơi mỗi ngày nhận quà.</p>";
    body += link(callbackLink(1, WebPages::kOutsideLink), "Xem thể lệ trên trang chủ");
    body += link(callbackLink(2, ""), "Nạp tiền ngay");
    body += link(callbackLink(3, ""), "Đổi thưởng");
    body += link(callbackLink(4, "1"), "Chơi Tiến Lên");
    body += link(callbackLink(4, "9"), "Chơi Tài Xỉu");
    body += link(callbackLink(4, "10"), "Vòng quay may mắn");
    body += link(callbackLink(4, "11"), "Mini Poker");
    body += link(callbackLink(5, ""), "Sự kiện sắp diễn ra");
    body += link(callbackLink(6, ""), "Nhận thư khuyến mại");
    body += link(otherSite + WebPages::kPath + WebPages::kElsewherePage, "Trang đối tác");
    return page("Khuyến mại", body);
}

std::string jackpot(int zone, const char* name, const char* pot)
{
    const std::string game = name;
    std::string body = "<h1>Hũ vàng " + game + "</h1><p>Hũ hiện tại: " + pot + "</p>";
    body += "<p>Mỗi ván " + game + " góp 1% tiền cược vào hũ. Người có bộ bài đặc biệt nổ hũ và nhận toàn bộ "
            "tiền trong hũ theo mức cược của bàn.</p>";
    // A relative address: from "/hw/jackpot" it resolves to "/hw/jackpothistory", so it holds
    // under any host name.
    body += link("jackpothistory?id=" + std::to_string(zone), "Lịch sử nổ hũ");
    return page("Hũ vàng " + game, body);
}

std::string history(const char* name)
{
    const std::string game = name;
    std::string body = "<h1>Lịch sử nổ hũ " + game + "</h1>";
    // The rows are the same for every game; only the headings change with the name.
    const char* rows[] = {"20/12 21:05 - demo01 - 12.500.000", "18/12 09:40 - demo02 - 8.000.000",
                          "15/12 22:17 - hoanglong - 20.300.000"};
    for (const char* row : rows) body += "<p>" + std::string(row) + "</p>";
    return page("Lịch sử " + game, body);
}

}  // namespace

std::optional<HttpServer::Reply> WebPages::serve(const HttpServer::Request& request, const std::string& otherSite)
{
    // Null tells the caller that the path belongs to someone else, unlike a 404, which is a final
    // answer for a path under the prefix.
    if (!request.path.starts_with(kPath)) return std::nullopt;
    if (request.method != "GET") return missing();
    const std::string name = request.path.substr(std::char_traits<char>::length(kPath));
    if (name == "promotion") return html(promotion(otherSite));
    if (name == kElsewherePage)
        return html(page("Đối tác", "<p>Trang của một trang web khác.</p>" +
                                        link(GMWebLink::callbackLink(6, ""), "Nhận quà của đối tác")));
    // Past this line only the two pages that need a zone remain, so the id checks below serve
    // both.
    if (name != "jackpot" && name != "jackpothistory") return missing();
    auto id = request.query.find("id");
    // Only whole decimal ids of the listed zones.
    if (id == request.query.end() || id->second.empty() || id->second.size() > 3 ||
        id->second.find_first_not_of("0123456789") != std::string::npos)
        return missing();
    // At most three digits get here, so stoi neither throws nor overflows. Leading zeros are
    // accepted: "004" finds zone 4, while "999" is a number but not a listed zone.
    auto zone = kZones.find(std::stoi(id->second));
    if (zone == kZones.end()) return missing();
    return html(name == "jackpot" ? jackpot(zone->first, zone->second.first, zone->second.second)
                                  : history(zone->second.first));
}

}  // namespace localserver
