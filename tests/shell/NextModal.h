#pragma once

#include <functional>
#include <string>

class QWidget;

// Runs `inspect` on the next modal dialog once it shows, then closes it; a
// dialog that never shows fails the test.
void OnNextModal(const std::function<void(QWidget*)>& inspect);

// Runs the action and answers the object name of the popup menu that the
// next event loop pass finds open (closing it); empty when none is.
std::string NextPopup(const std::function<void()>& action);
