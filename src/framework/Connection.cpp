/*
 * Answers questions about reachability and time from the engine's clock, the game's last active
 * moment and the live server time. Nothing is cached, so each call reads its source afresh.
 */
#include "framework/Connection.h"

#include "engine/core/Application.h"
#include "game/Game.h"
#include "game/OrvexServerTime.h"

bool Connection::IsInternetConnectionPresent() {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

Engine::DateTime Connection::GetDateTimeNow() {
    return Engine::DateTime::Now();
}

Engine::TimeSpan Connection::LastActiveTimeSpan() {
    return GetDateTimeNow() - Belmaro::Game::LastTimeActive;
}

Engine::DateTime Connection::UnixTimestampToDateTime(double unixTime) {
    // One second is ten million ticks, so 1.5 becomes 15,000,000; the cast cuts toward zero.
    auto ticks = static_cast<int64_t>(unixTime * 10'000'000.0);
    return {Engine::DateTime::UnixEpochTicks + ticks, Engine::DateTimeKind::Utc};
}

Engine::DateTime Connection::GetRealTime() {
    return UnixTimestampToDateTime(static_cast<double>(Belmaro::OrvexServerTime::GetLiveServerTime()));
}

std::optional<Engine::DateTime> Connection::ConvertStringToDateTime(std::string_view text) {
    return Engine::DateTime::TryParse(text);
}
