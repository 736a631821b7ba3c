#include "app/follow_rule.h"

FollowStep NextFollowStep(const MessageOnDisk &disk, const QByteArray &saved, const QByteArray &editor)
{
    switch (disk.kind) {
    case MessageOnDisk::Missing:
        return FollowStep::Forget;
    case MessageOnDisk::Unreadable:
        // Reported at close, as ever; nothing to take from it.
        return FollowStep::Nothing;
    case MessageOnDisk::Read:
        break;
    }
    if (disk.text == saved)
        return FollowStep::Nothing;
    // The host typed exactly what the file now says: nothing to choose.
    if (editor == saved || editor == disk.text)
        return FollowStep::Take;
    return FollowStep::Ask;
}
