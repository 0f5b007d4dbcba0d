#pragma once
// Starts and stops the network side: the main-thread queue in the frame loop and the worker
// thread of the web requests. Stopping first gives the requests in flight up to
// `drainSeconds` of real time to be answered (a score posted just before the player quits
// still reaches the board), then abandons the rest and drops queued replies, so nothing from
// the old run reaches the next one. Stopping also closes the kept-alive connections, so a
// server in the same process is not left waiting on them.

/// Returns false when the web client cannot start (requests then fail as ConnectionFailed).
bool StartNetModule();
void StopNetModule(double drainSeconds = 0);
