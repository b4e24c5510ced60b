// A battle's fighters without its screen: session, pools, waves, coins and missions on a fresh runtime
// with a small hand-made catalogue of fighters, weapons and one map, and shots that record how the gun
// launched them instead of flying.
#pragma once

#include "engine/anim/particle_effect.h"
#include "engine/physics/physics_world.h"
#include "game/battle/battle_layers.h"
#include "game/battle/bullets.h"
#include "game/battle/character_canvas.h"
#include "game/battle/character_handler.h"
#include "game/battle/detection_sensor.h"
#include "game/battle/guns_handler.h"
#include "game/battle/ux_manager.h"
#include "game/battle/wave_manager.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "game/retention/mission_types.h"
#include "tests/game/game_test_support.h"

#include <memory>
#include <optional>
#include <vector>

namespace game::testing {

// What a gun handed to one shot.
struct ShotRecord {
    // The values down to the rotate flag repeat the arguments of InitThis; the rest are read from
    // the shot's own entity and fields when it is launched.
    IDamagable* target = nullptr;
    GunsHandler* gun = nullptr;
    CharacterHandler* shooter = nullptr;
    float damage = 0.0f;
    float disableTime = 0.0f;
    bool critical = false;
    WeaponType type = WeaponType::Bullet;
    float extra = 0.0f;
    float knockback = 0.0f;
    BulletEffectType effect = BulletEffectType::None;
    bool rotate = false;
    int layer = 0;
    float rotation = 0.0f;
    SpriteName sprite;
    bool playerBullet = false;
};

// A shot that only notes its launch.
struct RecordingShot : BulletBaseClass {
    // Set by the pool template in SetUp to the fixture's list. While it is null the shot can still
    // be launched, but leaves no record.
    std::vector<ShotRecord>* log = nullptr;
    void InitThis(IDamagable* targetPoint, GunsHandler* gun, CharacterHandler* refhandler,
                  float damageAssigned, float disableTime, bool iscritical, WeaponType weaponType,
                  float extra, float knockback, BulletEffectType eType, bool rotate) override {
        if (!log) return;
        // The braces fill ShotRecord by position, so its fields and this list must keep the same
        // order. Layer, rotation, sprite and side are taken at this moment: whatever the gun sets
        // on the shot after calling InitThis does not reach the record.
        log->push_back({targetPoint, gun, refhandler, damageAssigned, disableTime, iscritical, weaponType,
                        extra, knockback, eType, rotate, GetEntity().Layer(), GetEntity().Rotation(), Sprite,
                        isPlayerBullet});
    }
};

// A spawner hut as far as sight and targeting see one.
struct FakeHut : engine::Component, IDamagable {
    // The hut never raises this itself; a test that needs the hut's death has to raise it.
    engine::Event<IDamagable*> died;
    engine::Entity& Transform() override { return GetEntity(); }
    engine::Event<IDamagable*>& DiedEvent() override { return died; }
    // Stays true whatever hits the hut, because TakeDamage below drops its damage. A hut therefore
    // never leaves the candidates by dying.
    bool isAlive() const override { return true; }
    void TakeDamage(float, CharacterHandler*, bool, std::optional<WeaponType>) override {}
    bool IsSpawnerHut() const override { return true; }
};

// Fixture for fighters, guns and targeting. SetUp builds the managers and loads the catalogue; a
// test then places fighters with MakePlayer and Spawn, advances time with Frames or GameSeconds,
// and reads what the guns launched from shots.
class FighterTest : public GameTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Round base stats, so that every figure of the tests can be worked out by hand.
    static BuffsAndParams Stats(float walk, float health, float attack, float between, float reach,
                                float sight) {
        BuffsAndParams b;
        b.WalkSpeed = walk;
        // Both are set from one figure, so a fighter's base stats describe full health.
        b.Health = b.TotalHealth = health;
        b.AttacksDamage = attack;
        b.TimeBetweenAttacks = between;
        b.DetectionRadius = reach;
        b.SightRadius = sight;
        return b;
    }

    // The player never walks (speed 0) and has 200 health, 10 damage and one second between
    // attacks. Its sight of 20 is wider than its detection radius of 12.
    static FighterCatalogue Fighters() {
        FighterCatalogue f;
        f.player.characterType = CharacterType::Shooter;
        f.player.combatType = CombatType::Shooter;
        f.player.ShootableType = WeaponType::Bullet;
        f.player.CharacterTeam = CharacterTeam::PlayerTeam;
        f.player.OpponentLayerMask = engine::LayerBit(battle_layers::kEnemy);
        f.player.upgradableStatsParam = UpgradableStatsParam{0};
        f.player.buffsAndParams = Stats(0.0f, 200.0f, 10.0f, 1.0f, 12.0f, 20.0f);
        f.player.buffsAndParams.CriticalDamage = 40.0f;
        // The entries are pushed in order of the type's number, so enemyItems[t] describes the
        // CharacterType with value t. An entry inserted in between would shift every later type.
        for (int t = 0; t < 10; ++t) {
            ItemData e;
            e.characterType = static_cast<CharacterType>(t);
            e.CharacterTeam = CharacterTeam::EnemyTeam;
            e.OpponentLayerMask = engine::LayerBit(battle_layers::kPlayer);
            // Types 1, 3, 5 and 7 shoot arrows; 0, 2, 4, 6, 8 and 9 fight hand to hand.
            const bool shooter = t == 1 || t == 3 || t == 5 || t == 7;
            e.combatType = shooter ? CombatType::Shooter : CombatType::Melee;
            e.ShootableType = shooter ? WeaponType::Arrow : WeaponType::Melee;
            // Shooters are slow and frail with a detection radius of 6 and sight of 8; melee
            // enemies are twice as fast and healthy, with 1.5 and 4. In both cases sight exceeds
            // the detection radius.
            e.buffsAndParams = shooter ? Stats(1.0f, 50.0f, 6.0f, 1.0f, 6.0f, 8.0f)
                                       : Stats(2.0f, 100.0f, 10.0f, 1.0f, 1.5f, 4.0f);
            // Authored armour that an enemy's live stats must not carry.
            e.buffsAndParams.Armour = 7.0f;
            f.enemyItems.push_back(e);
        }
        return f;
    }

    // Builds a record whose picture names derive from the type's name: a type named X gets X1, X2
    // and X3 for its bullets and X-gear for its gear. Extra stat, knockback and rotation are the
    // same for each weapon, so tests can expect fixed values in a ShotRecord.
    static WeaponData Weapon(WeaponType type, float damage, TargetType rule,
                             BulletEffectType effect = BulletEffectType::None) {
        WeaponData w;
        w.weaponType = type;
        w.damageAmount = damage;
        w.targetType = rule;
        w.bulletEffectType = effect;
        w.ExtraStat = 3.0f;
        w.Knockback = 0.5f;
        w.rotateBullet = true;
        const std::string name(kWeaponTypeNames.Name(type));
        w.BulletSprites = {name + "1", name + "2", name + "3"};
        w.GearSprites = {name + "-gear"};
        return w;
    }

    static WeaponsDataAll Weapons() {
        WeaponsDataAll all;
        // A weapon's slot is its type's number, and slots left at nullopt mean no record. Indexing
        // is unchecked, so a type put here must have a number below 30.
        all.weapons.assign(30, std::nullopt);
        // std::move is only a cast here: the record is moved inside the assignment, after the
        // index has been read from w.weaponType.
        auto put = [&](WeaponData w) { all.weapons[static_cast<std::size_t>(w.weaponType)] = std::move(w); };
        put(Weapon(WeaponType::Bullet, 26.0f, TargetType::CloseRange));
        put(Weapon(WeaponType::Arrow, 10.0f, TargetType::Random));
        put(Weapon(WeaponType::Spear, 10.0f, TargetType::MostHP));
        // A rule beyond the three named ones: the candidates in turn.
        put(Weapon(WeaponType::Kunai, 10.0f, static_cast<TargetType>(3)));
        put(Weapon(WeaponType::Boomerang, 46.0f, TargetType::CloseRange, BulletEffectType::Boomerang));
        return all;
    }

    // One map entry whose levels each hold a single default wave.
    static Map OneMap() {
        Map map;
        MapArray entry;
        entry.mapName = "Test";
        entry.mapData.CoinBuff = 100;
        map.mapArray.push_back(entry);
        map.mapBuffData.buffs.push_back(Buff{100.0f, 100.0f});
        WaveData level;
        level.waves.push_back(Wave{});
        // Seven like levels, so that a level past ExcludeLevelsUpTo exists to be selected.
        map.waveDatas.assign(7, level);
        map.GlobalCoinBuff = 2.0f;
        map.ExcludeLevelsUpTo = 5;
        return map;
    }

    // The order matters: the content is loaded before the components that use it are created, and
    // the managers are linked to the session before the first Tick runs their first frame.
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        Prefs().SetInt("NewPlayer", 1);
        battle_layers::ApplyBattleLayerMatrix(runtime->Get<engine::PhysicsWorld>());
        ContentRecords records;
        records.map = OneMap();
        records.fighters = Fighters();
        records.weaponsDataAll = Weapons();
        // Set takes the records by move, so later code must read them through content and not
        // through the local variable.
        runtime->Get<GameContent>().Set(std::move(records));
        content = &runtime->Get<GameContent>();
        init = runtime->CreateEntity("Init")->AddComponent<Init>();

        data.coinsPerKill = 1;
        engine::Entity* session = runtime->CreateEntity("GameManager");
        gm = session->AddComponent<GameManager>(&data);
        // A pointer into the loaded content, so the manager and the fixture look at the same
        // weapon records.
        gm->AllWeaponData = &content->Weapons();
        PoolManager::Templates t = PoolManager::DefaultTemplates();
        // Replaces the bullet template only; the other templates keep their defaults. This must
        // happen before the PoolManager is created from t, and each shot gets its log as it is
        // made.
        t.Bullet = [this]() -> BulletBaseClass* {
            auto* shot = runtime->CreateEntity("Shot")->AddComponent<RecordingShot>();
            shot->log = &shots;
            return shot;
        };
        pools = session->AddComponent<PoolManager>(t);
        enemies = session->AddComponent<CharacterHandlerPool>();
        gm->characterHandlerPool = enemies;
        waves = runtime->CreateEntity("WaveManager")->AddComponent<WaveManager>();
        gm->waveManager = waves;
        coins = runtime->CreateEntity("Coins")->AddComponent<CoinsManager>();
        gm->coinsmanager = coins;
        missions = runtime->CreateEntity("Missions")->AddComponent<MissionTypes>();
        runtime->Tick();
        runtime->SetTimeScale(1.0f);
        // Set after the Tick, so that whatever the first frame left in the wave list, the wave
        // index and the purse is replaced by a known start: one default wave, index 0, no coins.
        waves->waves = {Wave{}};
        waves->currentWaveIndex = 0;
        coins->coins = 0.0f;
    }

    // Always the first wave, whatever currentWaveIndex says. Changes made through the reference
    // apply to the wave manager's own list.
    Wave& CurrentWave() { return waves->waves[0]; }

    // The player's fighter with all its parts at `at`, started by its first frame.
    UnifiedCharacterHandler* MakePlayer(glm::vec3 at = {0.0f, 0.0f, 0.0f}, bool sight = true) {
        engine::Entity* e = runtime->CreateEntity("Player");
        e->SetPosition(at);
        auto* player = e->AddComponent<UnifiedCharacterHandler>();
        // Parts, data and the sight flag are all in place before the Tick below, because that
        // frame starts the fighter. The Tick advances the whole runtime, so enemies spawned
        // earlier also live through one frame.
        AddFighterParts(*player, CharacterTeam::PlayerTeam);
        player->characterData = &content->Fighters().player;
        player->detectionInactiveAtStart = !sight;
        gm->playerCH = player;
        runtime->Tick();
        return player;
    }

    // An enemy of `type` from the pool, placed at `at`.
    UnifiedCharacterHandler* Spawn(CharacterType type, glm::vec3 at) {
        // May be null, in which case nothing is placed and the caller gets the null. No frame runs
        // here, so the enemy stands exactly at its place on return.
        UnifiedCharacterHandler* enemy = enemies->GetOrInstantiateEnemy(type);
        if (enemy) {
            // Body, entity and lastPosition are moved together. Were one left behind, physics and
            // the scene would disagree, or the jump to the new place would look like walking.
            if (auto* body = enemy->rb.Get()) body->Teleport(glm::vec2(at));
            enemy->GetEntity().SetPosition(at);
            enemy->lastPosition = glm::vec2(at);
        }
        return enemy;
    }

    // The hut gets no collider and no layer, so a test must hand it to the code under test or add
    // these itself.
    FakeHut* MakeHut(glm::vec3 at) {
        engine::Entity* e = runtime->CreateEntity("Hut");
        e->SetPosition(at);
        return e->AddComponent<FakeHut>();
    }

    // A weapon gear standing in a cell of the board.
    Gear* GearOnBoard(WeaponType type, int level = 1) {
        engine::Entity* cell = runtime->CreateEntity("Cell");
        auto* holder = cell->AddComponent<GearHolder>();
        auto* gear = runtime->CreateEntity("Gear")->AddComponent<Gear>();
        gear->gearType = GearType::Weapon;
        gear->weaponType = type;
        gear->gearLevel = level;
        gear->Amount = 1;
        // The link is kept on both sides, and both must be set: the holder knows its gear and the
        // gear its holder.
        holder->attachedGear = gear;
        gear->attachedHolder = holder;
        return gear;
    }

    // A blood effect, so that tests can tell whether the hit effects played.
    engine::ParticleEffect* GiveBlood(CharacterHandler* fighter) {
        // The effect hangs under the fighter's entity. The fighter must already have its Uxeffects
        // part, which is dereferenced without a check.
        auto* blood =
            runtime->CreateEntity("Blood", &fighter->GetEntity())->AddComponent<engine::ParticleEffect>();
        fighter->Uxeffects->Blood = blood;
        return blood;
    }

    // Counts frames, not game time: at a time scale of 2 the same number of frames covers twice
    // the game time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Tick();
    }
    void GameSeconds(float seconds) {
        // The small tolerance absorbs rounding in the clock. Half a second is 30 frames of 1/60 s;
        // if their sum ended a hair below 0.5, an exact comparison would run a 31st. The loop
        // cannot end while the clock stands still.
        const double until = runtime->GetTime().time + seconds;
        while (runtime->GetTime().time < until - 1e-6) runtime->Tick();
    }

    GameContent* content = nullptr;
    Init* init = nullptr;
    GameData data;
    GameManager* gm = nullptr;
    PoolManager* pools = nullptr;
    CharacterHandlerPool* enemies = nullptr;
    WaveManager* waves = nullptr;
    CoinsManager* coins = nullptr;
    MissionTypes* missions = nullptr;
    // Launches in the order they happened. The rig never empties the list, so a test with several
    // phases must clear it or count from its earlier size.
    std::vector<ShotRecord> shots;
};

}  // namespace game::testing
