-- The units of an account, for the unit a difference is booked onto.
select a.l_asset_id, a.vc_asset_name, a.l_fund_id from tasset a where a.c_status = '1' {conditions} order by a.l_asset_id
