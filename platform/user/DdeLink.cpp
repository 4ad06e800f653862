#include "platform/user/DdeLink.h"

#include "platform/kernel/GlobalAtoms.h"
#include "platform/kernel/PrivateRuntimeDir.h"
#include "platform/user/Backend.h"
#include "platform/user/DdeEndpoint.h"
#include "platform/user/DdeMessages.h"
#include "platform/user/Internal.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace plt::user {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kAnswerTime{2000};

// What one other program can hold here: stand-ins for its windows, and copies of its
// commands that this program's windows have not acknowledged yet.
constexpr std::size_t kMaxStandInsPerProgram = 64;
constexpr std::size_t kMaxUnacknowledgedPerProgram = 64;

using RemoteId = std::pair<pid_t, HWND>;

// A WM_DDE_EXECUTE posted to another program and not yet acknowledged.
struct PendingExecute {
    HWND proxy = 0;
    HWND from = 0;
    HGLOBAL commands = 0;
};

// The copy of another program's block that this program's window received with
// WM_DDE_EXECUTE: freed when the window acknowledges it.
struct ReceivedCommands {
    pid_t pid = 0;
    HGLOBAL copy = 0;
    HGLOBAL original = 0;
};

struct Reply {
    const DdeConnection* from = nullptr;
    LRESULT value = 0;
};

struct LinkState {
    // The backend is made first, so that it outlives the state (and the endpoint's reader
    // thread, which wakes it) at the program's end.
    LinkState() { backend(); }

    std::unique_ptr<DdeEndpoint> endpoint;
    std::uint32_t nextSequence = 1;
    std::map<RemoteId, HWND> proxyOf;
    std::map<HWND, RemoteId> remoteOf;
    std::set<std::uint32_t> awaited;
    std::map<std::uint32_t, Reply> replies;
    std::vector<PendingExecute> pending;
    std::vector<ReceivedCommands> received;
    std::set<std::pair<HWND, HWND>> talks; // (this program's window, stand-in)
    // Conversations of `talks` that one side has terminated; the other side's
    // WM_DDE_TERMINATE ends them.
    std::set<std::pair<HWND, HWND>> terminatedHere;
    std::set<std::pair<HWND, HWND>> terminatedThere;
};

LinkState& link()
{
    static LinkState state;
    return state;
}

// Which word of lParam holds a memory block that travels by its bytes: 0 none, 1 low, 2 high.
int blockWordOf(UINT message)
{
    switch (message) {
    case WM_DDE_EXECUTE: return 2;
    case WM_DDE_DATA:
    case WM_DDE_POKE:
    case WM_DDE_ADVISE: return 1;
    default: return 0;
    }
}

WORD blockOf(UINT message, LPARAM lParam)
{
    const int word = blockWordOf(message);
    return word == 1 ? LOWORD(DWORD(lParam)) : word == 2 ? HIWORD(DWORD(lParam)) : WORD(0);
}

LPARAM withBlock(UINT message, LPARAM lParam, WORD block)
{
    const int word = blockWordOf(message);
    if (word == 1)
        return LPARAM(MAKELONG(block, HIWORD(DWORD(lParam))));
    if (word == 2)
        return LPARAM(MAKELONG(LOWORD(DWORD(lParam)), block));
    return lParam;
}

// The bytes of a block for a frame; false when the block is bad or too large to travel.
bool bytesOf(HGLOBAL block, std::string& out)
{
    out.clear();
    if (block == 0)
        return true;
    const DWORD size = GlobalSize(block);
    if (size > kMaxFrameData)
        return false;
    const void* p = size != 0 ? GlobalLock(block) : nullptr;
    if (!p)
        return false;
    out.assign(static_cast<const char*>(p), size);
    GlobalUnlock(block);
    return true;
}

// This program's window that a frame may address: a live window that is no stand-in.
bool isLocalWindow(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    return w && !w->remote;
}

void forgetStandIn(HWND proxy)
{
    LinkState& l = link();
    const auto of = [proxy](const std::pair<HWND, HWND>& talk) { return talk.second == proxy; };
    std::erase_if(l.talks, of);
    std::erase_if(l.terminatedHere, of);
    std::erase_if(l.terminatedThere, of);
    if (auto it = l.remoteOf.find(proxy); it != l.remoteOf.end()) {
        l.proxyOf.erase(it->second);
        l.remoteOf.erase(it);
    }
    userState().windows.remove(proxy);
}

// A stand-in nothing here waits on: no live window of this program is in conversation with
// it and no command sent through it is unacknowledged.
bool isIdle(HWND proxy)
{
    const LinkState& l = link();
    for (const auto& [local, standIn] : l.talks)
        if (standIn == proxy && isLocalWindow(local))
            return false;
    return std::none_of(l.pending.begin(), l.pending.end(), [proxy](const PendingExecute& p) { return p.proxy == proxy; });
}

// Room for one more stand-in of program `pid`: at the bound, an idle one of its stand-ins
// gives way; false when all of them are in use.
bool roomForStandIn(pid_t pid)
{
    LinkState& l = link();
    std::vector<HWND> ofProgram;
    for (const auto& [proxy, id] : l.remoteOf)
        if (id.first == pid)
            ofProgram.push_back(proxy);
    if (ofProgram.size() < kMaxStandInsPerProgram)
        return true;
    for (HWND proxy : ofProgram) {
        if (isIdle(proxy)) {
            forgetStandIn(proxy);
            return true;
        }
    }
    return false;
}

// The stand-in of window `remote` of program `pid`, made when there is none; 0 when it
// cannot be made.
HWND proxyFor(pid_t pid, HWND remote)
{
    if (remote == 0)
        return 0;
    LinkState& l = link();
    if (auto it = l.proxyOf.find({pid, remote}); it != l.proxyOf.end())
        return it->second;
    if (!roomForStandIn(pid))
        return 0;
    auto w = std::make_unique<Window>();
    w->remote = true;
    w->style = WS_POPUP;
    const HWND proxy = userState().windows.insert(std::move(w));
    if (proxy == 0)
        return 0;
    userState().window(proxy)->hwnd = proxy;
    l.proxyOf[{pid, remote}] = proxy;
    l.remoteOf[proxy] = {pid, remote};
    return proxy;
}

std::shared_ptr<DdeConnection> connectionOfProxy(HWND proxy, HWND& remote)
{
    LinkState& l = link();
    auto it = l.remoteOf.find(proxy);
    if (it == l.remoteOf.end() || !l.endpoint)
        return nullptr;
    remote = it->second.second;
    return l.endpoint->connectionTo(it->second.first);
}

void handle(DdeIncoming& incoming);

// Handles what comes in until the reply numbered `sequence` is there; nullopt when the
// connection ends or the time is up first.
std::optional<LRESULT> awaitReply(const std::shared_ptr<DdeConnection>& connection, std::uint32_t sequence,
    Clock::time_point deadline)
{
    LinkState& l = link();
    for (;;) {
        while (l.endpoint && !l.replies.count(sequence)) {
            std::optional<DdeIncoming> incoming = l.endpoint->take();
            if (!incoming)
                break;
            handle(*incoming);
        }
        if (auto it = l.replies.find(sequence); it != l.replies.end()) {
            const Reply reply = it->second;
            l.replies.erase(it);
            l.awaited.erase(sequence);
            if (reply.from == connection.get())
                return reply.value;
            return std::nullopt;
        }
        if (!l.endpoint || !connection->open || Clock::now() >= deadline) {
            l.awaited.erase(sequence);
            return std::nullopt;
        }
        l.endpoint->waitUntil(deadline);
    }
}

// Sends a frame that is answered; its sequence number, or nullopt when it could not go.
std::optional<std::uint32_t> sendAnswered(DdeConnection& connection, Frame frame)
{
    LinkState& l = link();
    frame.sequence = l.nextSequence++;
    if (!l.endpoint->send(connection, frame))
        return std::nullopt;
    l.awaited.insert(frame.sequence);
    return frame.sequence;
}

void reply(DdeConnection& connection, std::uint32_t sequence, LRESULT value)
{
    Frame f;
    f.type = FrameType::Reply;
    f.sequence = sequence;
    f.lParam = value;
    if (link().endpoint)
        link().endpoint->send(connection, f);
}

// The lParam a frame gives this program's window: a travelling block becomes a block of
// this program. nullopt when the block cannot be made.
std::optional<LPARAM> incomingLParam(const DdeConnection& from, const Frame& f)
{
    const WORD original = blockOf(f.message, f.lParam);
    if (original == 0)
        return f.lParam;
    if (f.data.empty())
        return withBlock(f.message, f.lParam, 0); // a block without bytes names nothing here
    if (f.message == WM_DDE_EXECUTE) {
        const auto ofSender = [&](const ReceivedCommands& r) { return r.pid == from.pid; };
        const LinkState& l = link();
        if (std::size_t(std::count_if(l.received.begin(), l.received.end(), ofSender)) >= kMaxUnacknowledgedPerProgram)
            return std::nullopt;
    }
    const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(f.data.size()));
    void* p = copy ? GlobalLock(copy) : nullptr;
    if (!p) {
        if (copy)
            GlobalFree(copy);
        return std::nullopt;
    }
    std::memcpy(p, f.data.data(), f.data.size());
    GlobalUnlock(copy);
    if (f.message == WM_DDE_EXECUTE)
        link().received.push_back(ReceivedCommands{from.pid, copy, original});
    return withBlock(f.message, f.lParam, copy);
}

// An initiation broadcast by another program: its stand-in stays only when a window of this
// program took the conversation up (answered through it).
void handleInitiate(DdeConnection& from, const Frame& f)
{
    LinkState& l = link();
    const bool known = l.proxyOf.count({from.pid, f.wParam}) != 0;
    const HWND proxy = proxyFor(from.pid, f.wParam);
    if (!proxy)
        return;
    std::vector<HWND> tops;
    userState().windows.forEach([&](std::uint16_t hwnd, const Window& w) {
        if (!w.isChild() && !w.remote && !w.destroying)
            tops.push_back(hwnd);
    });
    for (HWND top : tops)
        if (isLocalWindow(top))
            sendMessageCore(top, f.message, proxy, f.lParam);
    if (!known && l.remoteOf.count(proxy) && isIdle(proxy))
        forgetStandIn(proxy);
}

LRESULT handleSend(DdeConnection& from, const Frame& f)
{
    if (!isDdeMessage(f.message))
        return 0;
    if (f.target == 0) {
        if (f.message == WM_DDE_INITIATE)
            handleInitiate(from, f);
        return 0;
    }
    if (!isLocalWindow(f.target))
        return 0;
    const HWND proxy = proxyFor(from.pid, f.wParam);
    if (!proxy)
        return 0;
    const std::optional<LPARAM> lParam = incomingLParam(from, f);
    if (!lParam)
        return 0;
    link().talks.insert({f.target, proxy});
    return sendMessageCore(f.target, f.message, proxy, *lParam);
}

// A WM_DDE_TERMINATE between this program's window `local` and the stand-in `proxy`, sent
// by this side (`here`) or the other: the second of the two ends their conversation.
void noteTerminate(HWND local, HWND proxy, bool here)
{
    LinkState& l = link();
    const std::pair<HWND, HWND> talk{local, proxy};
    std::set<std::pair<HWND, HWND>>& mine = here ? l.terminatedHere : l.terminatedThere;
    std::set<std::pair<HWND, HWND>>& theirs = here ? l.terminatedThere : l.terminatedHere;
    if (theirs.erase(talk)) {
        l.talks.erase(talk);
        return;
    }
    mine.insert(talk);
    l.talks.insert(talk);
}

void handlePost(DdeConnection& from, const Frame& f)
{
    LinkState& l = link();
    if (!isDdeMessage(f.message) || !isLocalWindow(f.target))
        return;
    const HWND proxy = proxyFor(from.pid, f.wParam);
    const std::optional<LPARAM> lParam = proxy ? incomingLParam(from, f) : std::nullopt;
    if (!lParam) {
        // No room for the stand-in or the commands: the sender hears a refusal instead of
        // waiting for ever.
        if (f.message == WM_DDE_EXECUTE) {
            Frame refusal;
            refusal.type = FrameType::Post;
            refusal.target = f.wParam;
            refusal.wParam = f.target;
            refusal.message = WM_DDE_ACK;
            refusal.lParam = LPARAM(MAKELONG(0, HIWORD(DWORD(f.lParam))));
            l.endpoint->send(from, refusal);
        }
        return;
    }
    if (f.message == WM_DDE_ACK) {
        const HGLOBAL commands = HIWORD(DWORD(f.lParam));
        std::erase_if(l.pending, [&](const PendingExecute& p) {
            return p.proxy == proxy && p.from == f.target && p.commands == commands;
        });
    }
    if (f.message == WM_DDE_TERMINATE)
        noteTerminate(f.target, proxy, false);
    else
        l.talks.insert({f.target, proxy});
    PostMessage(f.target, f.message, proxy, *lParam);
}

LRESULT handleWindowCall(const Frame& f)
{
    const Window* w = userState().window(f.target);
    if (!w || w->remote || w->isChild())
        return 0;
    switch (WindowCallKind(f.message)) {
    case WindowCallKind::Show: return showWindowCore(f.target, int(f.wParam)) ? TRUE : FALSE;
    case WindowCallKind::Enable: return enableWindowCore(f.target, f.wParam != 0) ? TRUE : FALSE;
    case WindowCallKind::IsEnabled: return w->enabled ? TRUE : FALSE;
    }
    return 0;
}

void handleDisconnect(const DdeConnection& gone)
{
    LinkState& l = link();
    const pid_t pid = gone.pid;
    const auto ofPid = [&](HWND proxy) {
        auto it = l.remoteOf.find(proxy);
        return it != l.remoteOf.end() && it->second.first == pid;
    };
    for (auto it = l.pending.begin(); it != l.pending.end();) {
        if (ofPid(it->proxy)) {
            PostMessage(it->from, WM_DDE_ACK, it->proxy, LPARAM(MAKELONG(0, it->commands)));
            it = l.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = l.talks.begin(); it != l.talks.end();) {
        if (ofPid(it->second)) {
            PostMessage(it->first, WM_DDE_TERMINATE, it->second, 0);
            it = l.talks.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(l.received, [&](const ReceivedCommands& r) { return r.pid == pid; });
    std::vector<HWND> standIns;
    for (const auto& [proxy, id] : l.remoteOf)
        if (id.first == pid)
            standIns.push_back(proxy);
    for (HWND proxy : standIns)
        forgetStandIn(proxy);
}

void handle(DdeIncoming& incoming)
{
    LinkState& l = link();
    DdeConnection& from = *incoming.from;
    if (!incoming.frame) {
        handleDisconnect(from);
        return;
    }
    const Frame& f = *incoming.frame;
    switch (f.type) {
    case FrameType::Reply:
        if (l.awaited.count(f.sequence))
            l.replies[f.sequence] = Reply{&from, f.lParam};
        break;
    case FrameType::Send: reply(from, f.sequence, handleSend(from, f)); break;
    case FrameType::Post: handlePost(from, f); break;
    case FrameType::Find: {
        const std::optional<FindRequest> request = findRequestOf(f);
        HWND found = 0;
        if (request && (request->className || request->title)) {
            std::optional<std::string> key;
            if (request->className)
                key = upperCase(*request->className);
            found = findTopLevelWindow(key, request->title);
        }
        reply(from, f.sequence, found);
        break;
    }
    case FrameType::WindowCall: reply(from, f.sequence, handleWindowCall(f)); break;
    }
}

void onAtomUse()
{
    if (isGuiThread())
        joinDde();
}

} // namespace

bool isDdeMessage(UINT message)
{
    return message >= WM_DDE_FIRST && message <= WM_DDE_LAST;
}

bool joinDde()
{
    LinkState& l = link();
    if (l.endpoint)
        return true;
    if (const std::optional<std::filesystem::path> dir = plt::kernel::privateRuntimeDirectory())
        l.endpoint = DdeEndpoint::open(*dir);
    return l.endpoint != nullptr;
}

void joinDdeOnAtomUse()
{
    plt::kernel::setGlobalAtomObserver(&onAtomUse);
}

void closeDde()
{
    LinkState& l = link();
    l.endpoint.reset();
    l.proxyOf.clear();
    l.remoteOf.clear();
    l.awaited.clear();
    l.replies.clear();
    l.pending.clear();
    l.received.clear();
    l.talks.clear();
    l.terminatedHere.clear();
    l.terminatedThere.clear();
}

bool isRemoteWindow(HWND hwnd)
{
    const Window* w = userState().window(hwnd);
    return w && w->remote;
}

std::size_t remoteWindowCount()
{
    return link().remoteOf.size();
}

BOOL postToRemote(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam)
{
    LinkState& l = link();
    HWND remote = 0;
    const std::shared_ptr<DdeConnection> connection = isDdeMessage(message) ? connectionOfProxy(proxy, remote) : nullptr;
    if (!connection)
        return FALSE;
    const pid_t pid = l.remoteOf[proxy].first;
    Frame f{.type = FrameType::Post, .target = remote, .wParam = wParam, .message = WORD(message), .lParam = lParam,
        .data = {}};
    const HGLOBAL block = blockOf(message, lParam);
    if (!bytesOf(block, f.data))
        return FALSE;
    // Acknowledging commands that came from that program: they go back as its own block,
    // and this program's copy is done with.
    std::vector<ReceivedCommands>::iterator acknowledged = l.received.end();
    if (message == WM_DDE_ACK) {
        const HGLOBAL commands = HIWORD(DWORD(lParam));
        acknowledged = std::find_if(l.received.begin(), l.received.end(),
            [&](const ReceivedCommands& r) { return r.pid == pid && r.copy == commands; });
        if (acknowledged != l.received.end())
            f.lParam = LPARAM(MAKELONG(LOWORD(DWORD(lParam)), acknowledged->original));
    }
    if (!l.endpoint->send(*connection, f))
        return FALSE;
    if (acknowledged != l.received.end()) {
        GlobalFree(acknowledged->copy);
        l.received.erase(acknowledged);
    }
    if (message == WM_DDE_EXECUTE)
        l.pending.push_back(PendingExecute{proxy, wParam, block});
    if (message == WM_DDE_TERMINATE)
        noteTerminate(wParam, proxy, true);
    else
        l.talks.insert({wParam, proxy});
    return TRUE;
}

LRESULT sendToRemote(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND remote = 0;
    const std::shared_ptr<DdeConnection> connection = isDdeMessage(message) ? connectionOfProxy(proxy, remote) : nullptr;
    if (!connection)
        return 0;
    Frame f{.type = FrameType::Send, .target = remote, .wParam = wParam, .message = WORD(message), .lParam = lParam,
        .data = {}};
    if (!bytesOf(blockOf(message, lParam), f.data))
        return 0;
    link().talks.insert({wParam, proxy});
    const std::optional<std::uint32_t> sequence = sendAnswered(*connection, f);
    if (!sequence)
        return 0;
    return awaitReply(connection, *sequence, Clock::now() + kAnswerTime).value_or(0);
}

void broadcastToOtherPrograms(UINT message, WPARAM wParam, LPARAM lParam)
{
    LinkState& l = link();
    if (message != WM_DDE_INITIATE || !joinDde())
        return;
    Frame f;
    f.type = FrameType::Send;
    f.wParam = wParam;
    f.message = WORD(message);
    f.lParam = lParam;
    std::vector<std::pair<std::shared_ptr<DdeConnection>, std::uint32_t>> asked;
    for (pid_t pid : l.endpoint->peers())
        if (std::shared_ptr<DdeConnection> connection = l.endpoint->connectionTo(pid))
            if (std::optional<std::uint32_t> sequence = sendAnswered(*connection, f))
                asked.emplace_back(connection, *sequence);
    const Clock::time_point deadline = Clock::now() + kAnswerTime;
    for (const auto& [connection, sequence] : asked)
        awaitReply(connection, sequence, deadline);
}

HWND findRemoteWindow(const std::optional<std::string>& classKey, const std::optional<std::string>& title)
{
    LinkState& l = link();
    if (!l.endpoint)
        return 0;
    const Frame f = findFrame(FindRequest{classKey, title});
    std::vector<std::pair<std::shared_ptr<DdeConnection>, std::uint32_t>> asked;
    for (pid_t pid : l.endpoint->peers())
        if (std::shared_ptr<DdeConnection> connection = l.endpoint->connectionTo(pid))
            if (std::optional<std::uint32_t> sequence = sendAnswered(*connection, f))
                asked.emplace_back(connection, *sequence);
    const Clock::time_point deadline = Clock::now() + kAnswerTime;
    HWND found = 0;
    for (const auto& [connection, sequence] : asked) {
        const std::optional<LRESULT> answer = awaitReply(connection, sequence, deadline);
        if (!found && answer && *answer != 0)
            found = proxyFor(connection->pid, HWND(*answer));
    }
    return found;
}

std::optional<LRESULT> callRemoteWindow(HWND proxy, WindowCallKind kind, WORD value)
{
    HWND remote = 0;
    const std::shared_ptr<DdeConnection> connection = connectionOfProxy(proxy, remote);
    if (!connection)
        return std::nullopt;
    Frame f;
    f.type = FrameType::WindowCall;
    f.target = remote;
    f.message = WORD(kind);
    f.wParam = value;
    const std::optional<std::uint32_t> sequence = sendAnswered(*connection, f);
    if (!sequence)
        return std::nullopt;
    return awaitReply(connection, *sequence, Clock::now() + kAnswerTime);
}

void deliverDdeIncoming()
{
    LinkState& l = link();
    while (l.endpoint) {
        std::optional<DdeIncoming> incoming = l.endpoint->take();
        if (!incoming)
            return;
        handle(*incoming);
    }
}

} // namespace plt::user
