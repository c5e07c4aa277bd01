/*
 * Joins the configured store server, a fixed path and the escaped id.
 */
#include "ads/StoreLink.h"

#include "core/AddIds.h"
#include "engine/net/UrlEscape.h"

std::string StoreLink::ForApp(std::string_view id)
{
    return AddIds::StoreServer + "/store/apps/details?id=" + engine::EscapeUrl(id);
}
