-- Fund units list.
select * from tasset where 1=1 {conditions} {ordList:fields|order by l_fund_id, l_asset_id}
