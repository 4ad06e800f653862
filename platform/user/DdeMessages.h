// Dynamic data exchange between programs: the WM_DDE_* messages.
//
// A window of another program appears here as a stand-in window (IsWindow is TRUE for it):
// what is posted or sent to it travels to that program, and what that program's window
// posts or sends here comes from it. Between programs:
// - SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, ...) reaches the top-level windows of this
//   program and then those of every other program of the user that takes part in DDE; it
//   returns once each has answered (or after two seconds for a program that does not).
// - A program takes part once it names a global atom (GlobalAddAtom, GlobalFindAtom) or sends
//   or posts a DDE message: a server adds its service's atom when it starts.
// - Atoms are the user's global atoms, the same in every program. The memory block of
//   WM_DDE_EXECUTE (high word of lParam) and of WM_DDE_DATA, WM_DDE_POKE and WM_DDE_ADVISE
//   (low word) travels by its bytes (at most 64 KB; posting a larger one fails): the
//   receiver gets a block of its own with the same bytes. The block a server receives with
//   WM_DDE_EXECUTE is freed when the server acknowledges it, and the acknowledgement arrives
//   carrying the client's own block; the other blocks belong to the receiver as the protocol
//   says, and the sender keeps its original.
// - Only DDE messages cross: posting another message to a stand-in fails, sending one
//   returns 0. Sending to a stand-in waits for the other program's answer at most two
//   seconds.
// - What one other program can hold here is bounded: stand-ins for 64 of its windows in
//   conversation at a time, and 64 of its WM_DDE_EXECUTE commands not yet acknowledged; a
//   command beyond that is acknowledged negatively at once, other messages beyond it are
//   dropped.
// - When the other program ends or breaks the connection, every WM_DDE_EXECUTE it had not
//   acknowledged is answered with a negative WM_DDE_ACK, each window that was talking to it
//   gets WM_DDE_TERMINATE from it, and its stand-ins cease to be windows.
// - FindWindow finds another program's top-level window when this program has none that
//   matches; ShowWindow, EnableWindow and IsWindowEnabled act on it there.
#pragma once

#include "platform/Win16Types.h"

constexpr unsigned WM_DDE_FIRST = 0x03E0;
constexpr unsigned WM_DDE_INITIATE = 0x03E0;
constexpr unsigned WM_DDE_TERMINATE = 0x03E1;
constexpr unsigned WM_DDE_ADVISE = 0x03E2;
constexpr unsigned WM_DDE_UNADVISE = 0x03E3;
constexpr unsigned WM_DDE_ACK = 0x03E4;
constexpr unsigned WM_DDE_DATA = 0x03E5;
constexpr unsigned WM_DDE_REQUEST = 0x03E6;
constexpr unsigned WM_DDE_POKE = 0x03E7;
constexpr unsigned WM_DDE_EXECUTE = 0x03E8;
constexpr unsigned WM_DDE_LAST = 0x03E8;

// The status word of WM_DDE_ACK: fAck (positive acknowledgement) and fBusy.
constexpr WORD DDE_FACK = 0x8000;
constexpr WORD DDE_FBUSY = 0x4000;
