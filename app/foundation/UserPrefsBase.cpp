/*
 * Owns the one installed preferences object, deleting any replaced one; PrefsChange calls
 * BeginChange on construction and EndChange on destruction.
 */
#include "foundation/UserPrefsBase.h"

namespace {
UserPrefsBase* g_userPrefs = nullptr;
}

UserPrefsBase* GetUserPrefs()
{
    return g_userPrefs;
}

void SetUserPrefs(UserPrefsBase* prefs)
{
    // Installing the same object again must not delete it, or the stored pointer would dangle.
    if (prefs == g_userPrefs)
        return;
    delete g_userPrefs;
    g_userPrefs = prefs;
}

PrefsChange::PrefsChange(UserPrefsBase* prefs)
    : m_prefs(prefs)
{
    if (m_prefs)
        m_prefs->BeginChange();
}

PrefsChange::~PrefsChange()
{
    if (m_prefs)
        m_prefs->EndChange();
}
