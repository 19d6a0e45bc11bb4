#include "SendRate.h"

#include <algorithm>

namespace solbargo::demo {
namespace {

constexpr auto kMinute = std::chrono::minutes(1);
constexpr auto kDay = std::chrono::hours(24);

} // namespace

void SendRate::forgetOld(History &history, Clock::time_point now) const
{
    while (!history.sent.empty() && now - history.sent.front().at >= kDay) {
        history.bytes -= history.sent.front().bytes;
        history.sent.pop_front();
    }
}

SendRate::Verdict SendRate::take(const std::string &account, std::int64_t bytes, Clock::time_point now)
{
    History &history = m_accounts[account];
    forgetOld(history, now);
    // The orders of the last minute are the newest ones.
    const auto firstOfMinute = std::find_if(history.sent.rbegin(), history.sent.rend(), [&](const Sent &s) {
                                   return now - s.at >= kMinute;
                               }).base();
    const auto inMinute = std::distance(firstOfMinute, history.sent.end());
    if (inMinute >= m_allowance.ordersPerMinute) {
        // Allowed once the oldest order that keeps the count at its limit is a minute old.
        const Sent &blocking = *(history.sent.end() - m_allowance.ordersPerMinute);
        return {Verdict::TooManyOrders, blocking.at + kMinute - now};
    }
    if (history.bytes + bytes > m_allowance.bytesPerDay) {
        // Allowed once enough of the oldest mails are a day old.
        std::int64_t left = history.bytes + bytes;
        for (const Sent &s : history.sent) {
            left -= s.bytes;
            if (left <= m_allowance.bytesPerDay)
                return {Verdict::TooManyBytes, s.at + kDay - now};
        }
        return {Verdict::TooManyBytes, kDay}; // larger than a day's allowance on its own
    }
    history.sent.push_back({now, bytes});
    history.bytes += bytes;
    return {};
}

void SendRate::add(const std::string &account, std::int64_t bytes, Clock::time_point at)
{
    History &history = m_accounts[account];
    const auto place = std::upper_bound(history.sent.begin(), history.sent.end(), at,
                                        [](Clock::time_point t, const Sent &s) { return t < s.at; });
    history.sent.insert(place, {at, bytes});
    history.bytes += bytes;
}

void SendRate::takeBack(const std::string &account, std::int64_t bytes, Clock::time_point at)
{
    History &history = m_accounts[account];
    for (auto it = history.sent.rbegin(); it != history.sent.rend(); ++it)
        if (it->at == at && it->bytes == bytes) {
            history.bytes -= bytes;
            history.sent.erase(std::next(it).base());
            return;
        }
}

} // namespace solbargo::demo
