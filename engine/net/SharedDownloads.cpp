/*
 * Keeps one Entry per address and gives askers an answer object of its own, separate from the
 * request sent through web_. Get starts that request, and AfterUpdate passes it to Complete once
 * it is done; a request already done when Get receives it is completed there. running_ counts the
 * requests AfterUpdate still has to complete, so idle frames skip the map.
 */
#include "engine/net/SharedDownloads.h"

#include <utility>

#include "engine/net/WebRequests.h"

namespace engine {

std::shared_ptr<WebRequest> SharedDownloads::Get(const std::string& url, WebRequestOptions options)
{
    Entry& entry = entries_[url];
    if (entry.request)
        return entry.answer;
    if (entry.copy && entry.copy->etag().empty() && entry.copy->lastModified().empty())
        return entry.copy;
    if (entry.copy) {
        options.ifNoneMatch = entry.copy->etag();
        options.ifModifiedSince = entry.copy->lastModified();
    }
    // The answer copies the options here, before the next line moves them away.
    entry.answer = std::make_shared<WebRequest>(url, options);
    entry.request = web_.Get(url, std::move(options));
    ++requestsSent_;
    // Held locally because Complete clears entry.answer.
    std::shared_ptr<WebRequest> answer = entry.answer;
    if (entry.request->done())  // refused at once
        Complete(entry);
    else
        ++running_;
    return answer;
}

void SharedDownloads::Forget(const std::string& url)
{
    if (const auto found = entries_.find(url); found != entries_.end())
        found->second.copy = nullptr;
}

void SharedDownloads::AfterUpdate(Engine&)
{
    if (running_ == 0)
        return;
    for (auto& [url, entry] : entries_) {
        if (entry.request && entry.request->done()) {
            Complete(entry);
            --running_;
        }
    }
}

// --- helpers ---

void SharedDownloads::Complete(Entry& entry)
{
    const WebRequest& request = *entry.request;
    WebRequest& answer = *entry.answer;
    // A 304 carries no body, so the text comes from the held copy and askers see status 200. A
    // validator the server left out is carried over from that copy.
    if (request.notModified() && entry.copy) {
        answer.AppendBody(entry.copy->text().data(), entry.copy->text().size());
        answer.SetValidators(request.etag().empty() ? entry.copy->etag() : request.etag(),
                             request.lastModified().empty() ? entry.copy->lastModified() : request.lastModified());
        answer.Succeed(200);
        entry.copy = entry.answer;
    } else if (request.notModified()) {
        // Reached, for example, when Forget drops the copy while its conditional request is
        // running.
        answer.Fail(WebRequest::Failure::Answer, "the server answered 304 for a copy that was forgotten", 304);
    } else if (request.succeeded()) {
        answer.AppendBody(request.text().data(), request.text().size());
        answer.SetValidators(request.etag(), request.lastModified());
        answer.Succeed(request.status());
        entry.copy = entry.answer;
    } else {
        answer.Fail(request.failure(), request.error(), request.status());
    }
    entry.request = nullptr;
    entry.answer = nullptr;
}

}  // namespace engine
