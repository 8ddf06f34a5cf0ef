#pragma once

#include <QByteArray>

// Sets an environment variable for as long as the object lives and puts the old value (or its
// absence) back when it is destroyed: the user's configuration folder (XDG_CONFIG_HOME), the
// PATH in which programs are looked for.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : Name(name), WasSet(qEnvironmentVariableIsSet(name)), Old(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (WasSet) {
            qputenv(Name, Old);
        } else {
            qunsetenv(Name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* Name;
    bool WasSet;
    QByteArray Old;
};
