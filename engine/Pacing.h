// Pacing and interruption: the wait between two steps of an effect, and how a key, a mouse
// message or the program's Stop command ends a transition.
//
// Modes: 0 polls the millisecond clock, 1 waits for a multimedia-timer event while
// dispatching the timer window's messages, 2 does not wait at all (a stop request still ends
// the transition at the next step). Every effect routine calls
// FrameStep() once per step and returns at once when it answers nonzero.
#pragma once

#include "platform/Win16Types.h"

namespace engine {

constexpr int PACING_POLL = 0;
constexpr int PACING_TIMER = 1;
constexpr int PACING_NONE = 2;

constexpr WORD ABORT_ANY_KEY = 0xFFFE;
constexpr WORD ABORT_ANY_INPUT = 0xFFFF;

void SetPacingMode(int nMode, HWND hwndTimer);
// Marks the beginning of a transition: from now on a key ends it (by the key test below) only
// when its stroke begins now. A key pressed or released before, or held down from before, never
// ends it.
void BeginPacing(int nDelay, WORD wAbortKey);
// A new delay for the next steps of the running transition. The timer mode keeps its timer
// resolution and only waits longer or shorter (at least 1 ms); the other modes choose their
// wait again. The transition's beginning stays where BeginPacing put it.
void SetStepDelay(int nDelay, WORD wAbortKey);
// 0: go on with the next step; nonzero: end the transition now.
WORD FrameStep();
void EndPacing();
void StopTransition();

// Whether a keyboard or mouse message ends a transition with this abort key (the key test; it
// does not look at when the key went down).
bool EndsTransition(UINT message, WPARAM wParam, WORD wAbortKey);

// The multimedia-timer callback: posts WM_TIMER with the event id to the timer window.
void TimerEventProc(UINT idEvent, UINT msg, DWORD dwUser, DWORD dw1, DWORD dw2);

// Sees every frame: the target the effect draws on and the step's delay in ms. Called from
// FrameStep before it waits, so the target shows the step just drawn.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void onFrame(HDC hdcTarget, int nDelay) = 0;
};

// One observer at a time (nullptr: none); the driver names the target of each transition.
void SetFrameObserver(FrameObserver* observer);
void SetFrameTarget(HDC hdcTarget);

} // namespace engine
