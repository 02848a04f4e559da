// The account server's web pages under kPath ("hw" of the configuration): the promotion page, with
// a call-back link for every command the promotion panel knows and a link to a page on another
// site that tries one too, and the jackpot rules and history pages of each table game by zone id.
// Plain HTML, nothing to run.
#pragma once

#include "tools/localserver/HttpServer.h"

#include <optional>
#include <string>

namespace localserver {

class WebPages
{
public:
    static constexpr char kPath[] = "/hw/";
    // The page on the other site; the promotion page links to it through `otherSite`.
    static constexpr char kElsewherePage[] = "elsewhere";
    // The https link the promotion page's first command opens.
    static constexpr char kOutsideLink[] = "https://www.example.com/khuyen-mai";

    // A GET of a page under kPath; null for a path outside it, 404 for an unknown page or zone.
    // `otherSite` is "http://host:port" of the same server under another host name.
    static std::optional<HttpServer::Reply> serve(const HttpServer::Request& request, const std::string& otherSite);
};

}  // namespace localserver
