#!/usr/bin/env python3
# Run from the repository root after adding an example to the list below.
# Lays out the gallery's card: one button per example, two to a row.
import json, copy, os
path = 'assets/examples/KitGallery.json'
g = json.load(open(path))
examples = [
    ('EffectsDemo', 'Effects', 'bounce, spin, fade, follow', '#3D7BFF'),
    ('DrawRampDemo', 'Draw a ramp', 'the mesh generator', '#FF3D6E'),
    ('SwipeDemo', 'Swipes', 'directions and axes', '#14B8A6'),
    ('RunnerDemo', 'Runner', 'joystick and steering', '#F59E0B'),
    ('AiArena', 'AI targets', 'agents pick targets', '#8B5CF6'),
    ('ShowroomDemo', 'Showroom', 'turn a model by dragging', '#0EA5E9'),
    ('TutorialDemo', 'Guided tour', 'a tutorial overlay', '#22C55E'),
    ('ProfileCardDemo', 'Profile card', 'names and avatars', '#EC4899'),
]
examples = [e for e in examples if os.path.exists('assets/examples/%s.json' % e[0])]
gallery = [o for o in g['objects'] if o.get('name') == 'Gallery'][0]
card = [c for c in gallery['children'] if c['name'] == 'Card'][0]
template = [c for c in card['children'] if c['name'] == 'EffectsDemoButton'][0]
title = [c for c in card['children'] if c['name'] == 'CardTitle'][0]
rows = (len(examples) + 1) // 2
bw, bh, gap, top = 212, 92, 14, 62
card_h = top + rows * bh + (rows - 1) * gap + 22
def rect(o):
    return [x for x in o['components'] if x['type'] == 'RectTransform'][0]
rect(card)['anchoredPosition'] = [0, -256]
rect(card)['sizeDelta'] = [460, card_h]
rect(title)['anchoredPosition'] = [0, -18]
buttons = []
for i, (scene, text, desc, color) in enumerate(examples):
    b = copy.deepcopy(template)
    b['id'] = 'open' + scene
    b['name'] = scene + 'Button'
    col, row = i % 2, i // 2
    r = rect(b)
    r['anchorMin'] = [0.5, 1]; r['anchorMax'] = [0.5, 1]; r['pivot'] = [0.5, 1]
    r['anchoredPosition'] = [(-1 if col == 0 else 1) * (bw + gap) / 2, -(top + row * (bh + gap))]
    r['sizeDelta'] = [bw, bh]
    for c in b['components']:
        if c['type'] == 'Image': c['color'] = color; c['cornerRadius'] = 24
        if c['type'] == 'OrvSceneLoaderByName': c['sceneName'] = scene
        if c['type'] == 'Button': c['onClick'][0]['target'] = b['id']
    for ch in b['children']:
        lbl = [x for x in ch['components'] if x['type'] == 'TextLabel'][0]
        cr = rect(ch)
        if ch['name'] == 'Title':
            lbl['text'] = text; lbl['fontSize'] = 27
            cr['anchoredPosition'] = [0, -14]; cr['sizeDelta'] = [-20, 38]
        else:
            lbl['text'] = desc; lbl['fontSize'] = 16
            cr['anchoredPosition'] = [0, 14]; cr['sizeDelta'] = [-16, 26]
    buttons.append(b)
card['children'] = [title] + buttons
card_bottom = 256 + card_h
logb = [c for c in gallery['children'] if c['name'] == 'LogButton'][0]
rect(logb)['anchoredPosition'] = [0, -(card_bottom + 26)]
rect(logb)['sizeDelta'] = [260, 60]
json.dump(g, open(path, 'w'), indent=1)
open(path, 'a').write('\n')
print(len(examples), 'buttons, card bottom at', card_bottom, 'log button bottom at', card_bottom + 26 + 60)
