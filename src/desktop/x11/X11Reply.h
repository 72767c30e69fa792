// Owned xcb replies: a reply freed with its owner, and a request whose reply is read on first use.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>

struct X11FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
/// Anything xcb hands over with malloc: replies, errors, key code lists.
template <typename T> using X11Owned = std::unique_ptr<T, X11FreeDeleter>;

namespace x11detail {
template <typename Cookie, typename... Args> Cookie CookieOf(Cookie (*)(xcb_connection_t*, Args...));
template <typename Reply, typename Cookie> Reply ReplyOf(Reply* (*)(xcb_connection_t*, Cookie, xcb_generic_error_t**));
} // namespace x11detail

/// A request sent when the object is made, its reply read the first time it is looked at, and
/// discarded unread when nobody looked. An error (the window vanished meanwhile) reads as no reply:
/// callers treat a missing reply as a missing window, so the error is expected and not logged.
/// Make many before reading any: they then cost one round trip together.
template <auto Request, auto Read> class X11Pending
{
public:
    using Cookie = decltype(x11detail::CookieOf(Request));
    using Reply = decltype(x11detail::ReplyOf(Read));

    X11Pending() = default;
    template <typename... Args>
    X11Pending(xcb_connection_t* c, Args... args) : connection(c), cookie(Request(c, args...)), sent(true)
    {
    }
    X11Pending(X11Pending&& other) noexcept { *this = std::move(other); }
    X11Pending& operator=(X11Pending&& other) noexcept
    {
        Discard();
        connection = other.connection;
        cookie = other.cookie;
        sent = std::exchange(other.sent, false);
        reply = std::move(other.reply);
        return *this;
    }
    X11Pending(const X11Pending&) = delete;
    X11Pending& operator=(const X11Pending&) = delete;
    ~X11Pending() { Discard(); }

    /// The reply, read now if not yet; null for an error or a request never sent.
    Reply* get()
    {
        if (sent) {
            sent = false;
            xcb_generic_error_t* error = nullptr;
            reply.reset(Read(connection, cookie, &error));
            std::free(error);
        }
        return reply.get();
    }
    Reply* operator->() { return get(); }
    /// The reply, read now if not yet, owned by the caller from now on.
    X11Owned<Reply> Take() &&
    {
        get();
        return std::move(reply);
    }
    explicit operator bool() { return get() != nullptr; }

private:
    void Discard()
    {
        if (sent)
            xcb_discard_reply(connection, cookie.sequence);
        sent = false;
    }

    xcb_connection_t* connection = nullptr;
    Cookie cookie{};
    bool sent = false;
    X11Owned<Reply> reply;
};

using X11PropertyRequest = X11Pending<xcb_get_property, xcb_get_property_reply>;
using X11GeometryRequest = X11Pending<xcb_get_geometry, xcb_get_geometry_reply>;
using X11TranslateRequest = X11Pending<xcb_translate_coordinates, xcb_translate_coordinates_reply>;
using X11TreeRequest = X11Pending<xcb_query_tree, xcb_query_tree_reply>;
using X11PointerRequest = X11Pending<xcb_query_pointer, xcb_query_pointer_reply>;
