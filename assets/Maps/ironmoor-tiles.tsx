<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="ironmoor-tiles" tilewidth="4" tileheight="4" tilecount="56" columns="14">
 <image source="../art/tilesheet.png" width="56" height="16"/>
 <tile id="8" type="Brick"/>
 <tile id="9" type="Brick"/>
 <tile id="10" type="Stone"/>
 <tile id="11" type="Stone"/>
 <tile id="12" type="Water"/>
 <tile id="13" type="Water"/>
 <tile id="14" type="Tree"/>
 <tile id="15" type="Tree"/>
 <tile id="22" type="Brick"/>
 <tile id="23" type="Brick"/>
 <tile id="24" type="Stone"/>
 <tile id="25" type="Stone"/>
 <tile id="26" type="Water"/>
 <tile id="27" type="Water"/>
 <tile id="28" type="Tree"/>
 <tile id="29" type="Tree"/>
 <tile id="40" type="Water"/>
 <tile id="41" type="Water"/>
 <tile id="54" type="Water"/>
 <tile id="55" type="Water"/>
</tileset>
