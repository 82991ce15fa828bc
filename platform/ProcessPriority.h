// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Process priority classes. High is best effort: a normal user may not be
// allowed to raise the priority. Normal never lowers it below the default,
// which an unprivileged process could not undo.
enum class TPriorityClass { Normal, High };

// Returns false when the system refused the change.
bool SetPriorityClass(TPriorityClass priority);
