#pragma once

#include "model/LoginInfo.h"
#include "model/UserInfo.h"

// What a profile says about membership. The backend's flag is 1 for a member and 0 for someone
// who is not; a profile without the flag (not fetched yet, or a backend that left it out) says
// neither, and nothing that ends or refuses a connection may read it as "not a member".
enum class Membership { Member, NotMember, Unknown };

inline Membership membershipOf(const UserInfo& profile) {
    if (!profile.is_vip)
        return Membership::Unknown;
    if (*profile.is_vip == 1)
        return Membership::Member;
    return *profile.is_vip == 0 ? Membership::NotMember : Membership::Unknown;
}

// A login record always carries the flag.
inline Membership membershipOf(const LoginInfo& login) {
    return login.is_vip == 1 ? Membership::Member : Membership::NotMember;
}

inline bool isMember(const UserInfo& profile) {
    return membershipOf(profile) == Membership::Member;
}
