#include "QtSettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The empty name stands for the section's own value; QSettings needs a name.
const QString OwnValueName = QStringLiteral("@");
// Begins every name that is kept as the hexadecimal digits of its bytes.
constexpr char EscapedMark = '@';

QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    return text.toUtf8().toStdString();
}

bool IsUtf8(const std::string& text) {
    return FromQt(ToQt(text)) == text;
}

// A name's key in the file. Names the program writes (UTF-8, not beginning
// with "@") are kept as they are; any other name, which QSettings would read
// as the section's own value or fold with another, becomes "@" and the
// hexadecimal digits of its bytes, so that every name keeps a key of its own.
QString NameKey(const std::string& name) {
    if (IsUtf8(name) && (name.empty() || name.front() != EscapedMark)) {
        return ToQt(name);
    }
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
    return QLatin1Char(EscapedMark) + QString::fromLatin1(bytes.toHex());
}

// The name of a key, as NameKey made it; a key written by hand that begins
// with "@" and is no such form is read as it stands.
std::string NameOf(const QString& key) {
    if (!key.startsWith(QLatin1Char(EscapedMark)) || key.size() < 3 || key.size() % 2 == 0) {
        return FromQt(key);
    }
    const QString digits = key.mid(1);
    for (const QChar c : digits) {
        if (!c.isDigit() && (c < QLatin1Char('a') || c > QLatin1Char('f'))) {
            return FromQt(key);
        }
    }
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool HasSlash(const std::string& text) {
    return text.find('/') != std::string::npos || text.find('\\') != std::string::npos;
}

// The section's QSettings group, or none for a path QSettings would read apart.
// Each part of a section path between backslashes keeps its own key.
std::optional<QString> GroupOf(const std::string& section) {
    if (section.find('/') != std::string::npos) {
        return std::nullopt;
    }
    QString group;
    std::size_t start = 0;
    for (std::size_t end = section.find('\\');; end = section.find('\\', start)) {
        const std::string part = section.substr(start, end == std::string::npos ? end : end - start);
        group += part.empty() ? QString() : NameKey(part);
        if (end == std::string::npos) {
            return group;
        }
        group += QLatin1Char('/');
        start = end + 1;
    }
}

std::optional<QString> KeyOf(const std::string& section, const std::string& name) {
    const auto group = GroupOf(section);
    if (!group || HasSlash(name)) {
        return std::nullopt;
    }
    const QString key = name.empty() ? OwnValueName : NameKey(name);
    return group->isEmpty() ? key : *group + QLatin1Char('/') + key;
}

// A value as the file keeps it, byte for byte: as text when it is UTF-8, so
// that the file stays readable, and as raw bytes otherwise (a path need not
// be UTF-8).
QVariant StoredForm(const std::string& value) {
    const QByteArray bytes(value.data(), static_cast<qsizetype>(value.size()));
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes) {
        return text;
    }
    return bytes;
}

// A stored value as text; values that are neither text nor bytes (lists,
// typed values written by hand) cannot be read.
std::optional<std::string> TextOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        return FromQt(value.toString());
    }
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return std::nullopt;
}

} // namespace

QtSettingsStore::QtSettingsStore(const std::filesystem::path& configFolder)
    : file_(configFolder / "Corvellan" / "Verimond Professional.ini") {}

std::filesystem::path QtSettingsStore::UserConfigFolder() {
    return FromQt(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

std::optional<std::string> QtSettingsStore::Value(const std::string& section, const std::string& name) const {
    const auto key = KeyOf(section, name);
    if (!key) {
        return std::nullopt;
    }
    QSettings settings(ToQt(file_.string()), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.contains(*key)) {
        return std::nullopt;
    }
    return TextOf(settings.value(*key));
}

bool QtSettingsStore::SetValue(const std::string& section, const std::string& name,
                               const std::string& value) {
    return SetValues(section, {{name, value}});
}

// Every write replaces and flushes the whole file: values stored already are
// not written again, and several are written at once.
bool QtSettingsStore::SetValues(const std::string& section, const std::vector<SettingsEntry>& entries) {
    std::vector<std::pair<QString, QVariant>> changes;
    QSettings settings(ToQt(file_.string()), QSettings::IniFormat);
    for (const SettingsEntry& entry : entries) {
        const auto key = KeyOf(section, entry.Name);
        if (!key) {
            return false;
        }
        if (!settings.contains(*key) || TextOf(settings.value(*key)) != entry.Value) {
            changes.emplace_back(*key, StoredForm(entry.Value));
        }
    }
    if (!settings.isWritable()) {
        return false;
    }
    if (changes.empty()) {
        return true;
    }
    for (const auto& [key, value] : changes) {
        settings.setValue(key, value);
    }
    return Sync(settings);
}

std::vector<SettingsEntry> QtSettingsStore::AllValues(const std::string& section) const {
    const auto group = GroupOf(section);
    if (!group) {
        return {};
    }
    QSettings settings(ToQt(file_.string()), QSettings::IniFormat);
    settings.beginGroup(*group);
    std::vector<SettingsEntry> entries;
    for (const QString& key : settings.childKeys()) {
        if (const auto text = TextOf(settings.value(key))) {
            entries.push_back({key == OwnValueName ? std::string() : NameOf(key), *text});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const SettingsEntry& a, const SettingsEntry& b) { return a.Name < b.Name; });
    return entries;
}

bool QtSettingsStore::DeleteValue(const std::string& section, const std::string& name) {
    const auto key = KeyOf(section, name);
    if (!key) {
        return false;
    }
    QSettings settings(ToQt(file_.string()), QSettings::IniFormat);
    settings.remove(*key);
    return Sync(settings);
}

bool QtSettingsStore::DeleteSection(const std::string& section) {
    const auto group = GroupOf(section);
    // The empty path would name the whole store.
    if (!group || group->isEmpty()) {
        return false;
    }
    QSettings settings(ToQt(file_.string()), QSettings::IniFormat);
    settings.remove(*group);
    return Sync(settings);
}

bool QtSettingsStore::Sync(QSettings& settings) const {
    settings.sync();
    return settings.status() == QSettings::NoError;
}
