#include "engine/net/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

#include "engine/log/LogEscape.h"

namespace engine {

struct CurlWebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;  // the conditional request's validators, freed with the transfer
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// No answer from the network at all, as opposed to an answer we refused.
bool IsNetworkFailure(CURLcode code)
{
    // A time-out counts as a network failure even if part of an answer had arrived; codes not
    // listed, such as too many redirects, count as an answer.
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
        return true;
    default:
        return false;
    }
}

// The value of the answer's header `name` (of the last response, after redirects); empty when absent.
std::string Header(CURL* easy, const char* name)
{
    curl_header* header = nullptr;
    if (curl_easy_header(easy, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header)
        return {};
    return header->value;
}

// The If-None-Match and If-Modified-Since lines of a conditional request; null when it is not one.
curl_slist* ConditionalHeaders(const WebRequestOptions& options)
{
    curl_slist* headers = nullptr;
    if (!options.ifNoneMatch.empty())
        headers = curl_slist_append(headers, ("If-None-Match: " + options.ifNoneMatch).c_str());
    if (!options.ifModifiedSince.empty())
        headers = curl_slist_append(headers, ("If-Modified-Since: " + options.ifModifiedSince).c_str());
    return headers;
}

}  // namespace

void CurlWebClient::Start(const std::shared_ptr<WebRequest>& request)
{
    if (!IsFetchable(request->url)) {
        request->Fail(WebRequest::Failure::Refused,
                      "refused \"" + EscapeForLog(request->url) + "\": only http and https addresses are fetched");
        return;
    }
    const WebRequestOptions& options = request->options;
    if (!WebRequest::IsSendableValidator(options.ifNoneMatch) || !WebRequest::IsSendableValidator(options.ifModifiedSince)) {
        request->Fail(WebRequest::Failure::Refused,
                      "refused \"" + request->url + "\": a validator to send back holds a control character");
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->easy = curl_easy_init();
    if (!transfer->easy || !multi_) {
        if (transfer->easy)
            curl_easy_cleanup(transfer->easy);
        request->Fail(WebRequest::Failure::Network, "the web layer could not start a request");
        return;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A name look-up runs on libcurl's resolver thread. Without this, a transfer that ends while its
    // look-up still hangs (a time-out, or removing it at exit) joins that thread on the main thread:
    // a slow name server froze the frame, and quitting, for seconds. With it the thread is left to
    // finish the look-up by itself and free what it holds.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlWebClient::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    transfer->headers = ConditionalHeaders(options);
    if (transfer->headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        request->Fail(WebRequest::Failure::Network, "the web layer could not start a request");
        return;
    }
    transfers_.push_back(std::move(transfer));
}

void CurlWebClient::Poll()
{
    if (transfers_.empty())
        return;
    int stillRunning = 0;
    curl_multi_perform(Multi(multi_), &stillRunning);
    int queued = 0;
    // The message does not survive its handle's removal, so Finish gets the handle and result by
    // value.
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg == CURLMSG_DONE)
            Finish(message->easy_handle, message->data.result);
    }
}

void CurlWebClient::Finish(void* handle, int result)
{
    CURL* easy = static_cast<CURL*>(handle);
    const auto code = static_cast<CURLcode>(result);
    auto found = std::find_if(transfers_.begin(), transfers_.end(),
                              [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
    if (found == transfers_.end())
        return;
    Transfer& transfer = **found;
    WebRequest& request = *transfer.request;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const std::string cap = std::to_string(request.options.maxBodyBytes);
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        request.Fail(WebRequest::Failure::Answer, "the answer is longer than " + cap + " bytes", status);
    } else if (code != CURLE_OK) {
        const std::string detail = EscapeForLog(transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code));
        request.Fail(IsNetworkFailure(code) ? WebRequest::Failure::Network : WebRequest::Failure::Answer, detail,
                     status);
    } else if (status == 304 && request.options.conditional()) {
        request.Succeed(status);  // the copy the asker holds is still current
    } else if (status < 200 || status >= 300) {
        request.Fail(WebRequest::Failure::Answer, "the server answered HTTP " + std::to_string(status), status);
    } else {
        request.Succeed(status);
    }
    if (request.succeeded())
        request.SetValidators(Header(easy, "ETag"), Header(easy, "Last-Modified"));
    curl_multi_remove_handle(Multi(multi_), easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(transfer.headers);
    transfers_.erase(found);
}

std::size_t CurlWebClient::OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    if (!transfer.request->AppendBody(data, size * count)) {
        transfer.overCap = true;
        return 0;  // curl ends the transfer with a write error
    }
    return size * count;
}

CurlWebClient::CurlWebClient()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);  // counted by libcurl; balanced in the destructor
    multi_ = curl_multi_init();
}

CurlWebClient::~CurlWebClient()
{
    for (auto& transfer : transfers_) {
        curl_multi_remove_handle(Multi(multi_), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        curl_slist_free_all(transfer->headers);
        transfer->request->Fail(WebRequest::Failure::Network, "cancelled");
    }
    transfers_.clear();
    if (multi_)
        curl_multi_cleanup(Multi(multi_));
    curl_global_cleanup();
}

}  // namespace engine
