/*
 * Delivers posted events first, then lets Qt process whatever else is waiting.
 */
#include "pump_messages.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace fondix::platform {

void PumpMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace fondix::platform
