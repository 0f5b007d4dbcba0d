#pragma once

/// "RuntimeDemo": orbs that are spawned by a routine, fly on tweens, report their end through an
/// event and go after a delay; a small show of the engine runtime.
void RegisterRuntimeDemo();
