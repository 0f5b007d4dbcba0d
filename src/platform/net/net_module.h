#pragma once
// Starts and stops the network side: the main-thread queue in the frame loop and the worker
// thread of the web requests. Stopping abandons every request in flight and drops queued
// replies, so nothing from the old run reaches the next one.

/// Returns false when the web client cannot start (requests then fail as ConnectionFailed).
bool StartNetModule();
void StopNetModule();
