/*
 * Fetches a web address with libcurl and sorts the outcome into a Reply. Get sets up one transfer,
 * whose callbacks onBody and onHeader collect what arrives in a Transfer on Get's own stack. A
 * loop then steps curl until it reports an end, the cancel flag is set or the deadline passes.
 * Inet::OpenURL runs Get with its own cancel flag and keeps the result for the getters.
 */
#include "platform/inet/inet.h"

#include "platform/inet/curl_library.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <mutex>

namespace vyro::inet {
namespace {

// Fetches may start on several threads, so call_once lets one of them set libcurl up while the
// others wait.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  const Options* options = nullptr;
  std::string body;
  std::string statusLine;
  bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // A body of exactly maxReplyBytes still passes; the piece that would exceed it is not stored.
  if (t->body.size() + n > t->options->maxReplyBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  // Each reply (after a redirect or a "100 Continue") starts with its status line.
  if (line.rfind("HTTP/", 0) == 0) t->statusLine = line;
  // Any count other than n would make curl abort the transfer.
  return n;
}

// "HTTP/1.1 500 Internal Server Error\r\n" -> "Internal Server Error".
std::string reasonOf(const std::string& statusLine) {
  size_t a = statusLine.find(' ');
  if (a == std::string::npos) return {};
  size_t b = statusLine.find(' ', a + 1);
  // A line without reason words gives an empty text: "HTTP/1.1 404\r\n" has no second blank.
  if (b == std::string::npos) return {};
  std::string r = statusLine.substr(b + 1);
  while (!r.empty() && (r.back() == '\r' || r.back() == '\n' || r.back() == ' ')) r.pop_back();
  return r;
}

// Rounds up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2, "2 seconds".
std::string seconds(long ms) {
  long s = (ms + 999) / 1000;
  return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

}  // namespace

Reply Get(const std::string& url, const Options& options, const std::atomic<bool>* cancel) {
  Reply reply;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    reply.failure = Failure::BadUrl;
    reply.error = "The address \"" + url + "\" is not a web address.";
    return reply;
  }
  globalInit();
  Transfer t;
  t.options = &options;

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  // Either handle may be missing alone, so the one that was made is released here.
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    reply.failure = Failure::Other;
    const std::string problem = CurlLibraryProblem();
    reply.error = problem.empty() ? "The network transfer could not be started."
                                  : "The network transfer could not be started: " + problem + ".";
    return reply;
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // The numbers are written as long because curl_easy_setopt reads a long from its variable
  // argument for such options.
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Otherwise curl may use a signal to time out name look-ups, which does not suit a program with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never leaves an encrypted address for a plain one.
  const bool secure = url.rfind("https://", 0) == 0;
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxReplyBytes));
  // A proxy from the environment is used, but never for this machine's own addresses.
  std::string noProxy = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* v = std::getenv(name); v && *v) {
      noProxy = std::string(v) + "," + noProxy;
      break;
    }
  curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_multi_add_handle(multi, easy);

  // The transfer runs in steps; between steps the window's pending events run. curl's own
  // time-out bounds it; the deadline here is a second guard in case curl never reports.
  using Clock = std::chrono::steady_clock;
  // The extra 2000 ms let curl report its own time-out first: with 30000 ms the loop gives up
  // after 32 seconds.
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.totalTimeoutMs + 2000);
  CURLcode result = CURLE_OK;
  bool done = false, cancelled = false, overran = false;
  while (!done) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE) {
        // The result is copied now, since the message does not outlive the removal of its handle.
        result = msg->data.result;
        done = true;
      }
    }
    // Tested first, so a transfer that has just finished keeps its result even if it was cancelled
    // meanwhile.
    if (done) break;
    if (cancel && *cancel) {
      cancelled = true;
      break;
    }
    if (Clock::now() > deadline) {
      overran = true;
      break;
    }
    // Returns early on network activity; the 10 ms limit keeps the cancel flag and deadline
    // checked often.
    curl_multi_poll(multi, nullptr, 0, 10, nullptr);
    // Only the window's thread has events to run; a fetch on a thread of its own just waits.
    if (QCoreApplication* app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  long status = 0;
  // The status must be read while the easy handle still exists.
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);

  // Cancelling and overrunning leave result at CURLE_OK, so both are tested before it.
  if (cancelled) {
    reply.failure = Failure::Cancelled;
    reply.error = "The transfer was cancelled.";
    return reply;
  }
  if (overran || result == CURLE_OPERATION_TIMEDOUT) {
    reply.failure = Failure::Timeout;
    reply.error = "The server did not answer within " + seconds(options.totalTimeoutMs) + ".";
    return reply;
  }
  // Stopping in onBody reaches curl as a write error, so tooLarge must be tested before the
  // general failures below.
  if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    reply.failure = Failure::TooLarge;
    reply.error = "The server's reply is larger than " +
                  std::to_string(options.maxReplyBytes / 1024) + " KB and was refused.";
    return reply;
  }
  if (result != CURLE_OK) {
    bool connect = result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST ||
                   result == CURLE_COULDNT_RESOLVE_PROXY;
    reply.failure = connect ? Failure::Connect : Failure::Other;
    reply.error = connect ? std::string("The server could not be reached (") +
                                curl_easy_strerror(result) + ")."
                          : std::string("The transfer failed: ") + curl_easy_strerror(result) + ".";
    return reply;
  }
  reply.status = status;
  reply.statusText = reasonOf(t.statusLine);
  reply.body = std::move(t.body);
  return reply;
}

std::string Inet::OpenURL(const std::string& url) {
  // Forgets a Cancel() made before this transfer began.
  cancel_ = false;
  busy_ = true;
  // Until Get returns, last() and the response getters still describe the previous transfer.
  last_ = Get(url, options, &cancel_);
  busy_ = false;
  if (last_.failure == Failure::None) {
    responseCode_ = last_.status;
    responseInfo_ = last_.statusText;
  } else {
    responseCode_ = 0;
    responseInfo_ = last_.error;
  }
  // Called once the outcome is stored and busy_ is cleared, so the handler can read both. A 404
  // counts as completed here, yet the function returns "".
  if (StateChanged) StateChanged(last_.failure == Failure::None ? StateResponseCompleted : StateError);
  return last_.ok() ? last_.body : std::string();
}

}  // namespace vyro::inet
