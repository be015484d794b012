#pragma once

#include <functional>

class QWidget;

// Runs `inspect` on the next modal dialog once it shows, then closes it; a
// dialog that never shows fails the test.
void OnNextModal(const std::function<void(QWidget*)>& inspect);
