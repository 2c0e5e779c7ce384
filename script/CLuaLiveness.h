// Tells a binder's closures whether the binder still exists: until the binder
// clears it when it goes, the record holds the binder's owner. The binder holds
// one share; each bound table holds one more through a userdata upvalue whose
// "__gc" gives it back. The record is freed with the last share, so neither
// the state nor the binder needs the other to be alive when it ends.
//
// Lua runs that "__gc" also when another finalizer brings the table back, so
// the state keeps a weak-valued list of the tables by token: a table still
// listed when its token is collected may be back, and its closures get a
// fresh token that takes the share over. Tables are never finalized, and
// the list is cleared only after what finalizers reach is marked.
#pragma once

#include <lua.hpp>

class CLuaLiveness {
public:
    // A new record with the creator's share.
    static CLuaLiveness* Create(void* target);

    // The live target, or null once cleared.
    void* Target() const { return m_Target; }
    void Clear() { m_Target = nullptr; }
    // Whether a token still holds a share: some bound table may still call.
    bool IsHeldByLua() const { return m_Shares > 1; }
    void Release();

    // Pushes a userdata that holds one share until Lua collects it, for the
    // bound table at the absolute index table. In a closing state it holds
    // none: Lua finalizes nothing made while it closes.
    void PushToken(lua_State* L, int table);
    // The record behind the token at idx; null for anything else there.
    // Scripts cannot reach a native closure's upvalues.
    static CLuaLiveness* FromToken(lua_State* L, int idx) {
        const auto* token = static_cast<const Token*>(lua_touserdata(L, idx));
        return token ? token->life : nullptr;
    }

    // A token's userdata: its record while it holds a share, and a tag that
    // no other userdata carries.
    struct Token {
        CLuaLiveness* life;
        const void* tag;
    };

    // Set just before lua_close of a state with bound tables: the finalizers
    // that run then may still call the host, which must make nothing that
    // outlives the state, and no token may take a share over then.
    static void MarkClosing(lua_State* L);
    static bool IsClosing(lua_State* L);

private:
    // Not const, so that no toolchain may fold it with another constant.
    static char kTokenTag;
    // The token at idx; null for any other value, which a script may hand
    // the tokens' "__gc" through the registry.
    static Token* AsToken(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(Token)) return nullptr;
        auto* token = static_cast<Token*>(lua_touserdata(L, idx));
        return token->tag == &kTokenTag ? token : nullptr;
    }

    explicit CLuaLiveness(void* target) : m_Target(target) {}
    ~CLuaLiveness() = default;
    static int CollectToken(lua_State* L);
    // Whether the token's table is listed still (and the state not closing).
    static bool MayBeBack(lua_State* L, const void* slot);
    static int MoveShare(lua_State* L);

    void* m_Target;
    int m_Shares = 1;
};
