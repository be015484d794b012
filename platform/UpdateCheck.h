#pragma once

#include <cstdint>
#include <string>
#include <variant>

// The outside update check: a caller sets its properties by dispatch
// identifier, then calls the check, whose answer tells whether an update was
// started (the calling window then closes). Texts are UTF-8.
class UpdateCheck {
public:
    using Value = std::variant<std::string, bool, std::int16_t>;

    virtual ~UpdateCheck() = default;
    virtual void SetProperty(std::int32_t dispatchId, const Value& value) = 0;
    virtual bool Check() = 0;
};

// The dispatch identifiers of the update check's members.
namespace UpdateCheckDispatch {
inline constexpr std::int32_t VersionValueName = 0x6803000A;
inline constexpr std::int32_t ProductName = 0x68030009;
inline constexpr std::int32_t VersionListUrl = 0x68030008;
inline constexpr std::int32_t RunningVersion = 0x68030007;
inline constexpr std::int32_t Flag = 0x68030006;
inline constexpr std::int32_t DownloadUrl = 0x68030005;
inline constexpr std::int32_t UpgradeNotesUrl = 0x68030004;
inline constexpr std::int32_t DownloadPath = 0x68030003;
inline constexpr std::int32_t WebSiteHost = 0x68030002;
inline constexpr std::int32_t WebSiteName = 0x68030001;
inline constexpr std::int32_t Number80 = 0x68030000;
inline constexpr std::int32_t Number5 = 0x6803000C;
inline constexpr std::int32_t Check = 0x6003000D;
} // namespace UpdateCheckDispatch
